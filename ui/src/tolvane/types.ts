// The Tolvane filter's records, with the service's field names.
import type { Scope } from '../scopes/types';

export type Risk = 'Low' | 'Medium' | 'High';
export type RuleAction = 'Block' | 'Allow';
export type TargetKind = 'Service' | 'Category';

/** A block or allow rule on a catalog service or category, at one scope. */
export interface CatalogRule extends Scope {
  id: string;
  action: RuleAction;
  reason?: string | null;
}

export interface ServiceEffective {
  blocked: boolean;
  explanation: string;
  hasConflict: boolean;
}

export interface CatalogService {
  key: string;
  name: string;
  categoryName: string;
  risk: Risk;
  domains: string[];
  apiDomains: string[];
  cdnDomains: string[];
  executables: string[];
  enforcementMethods: string[];
  classification: string;
  description: string;
  isCustom: boolean;
  rules: CatalogRule[];
  effective: ServiceEffective;
}

export interface CatalogCategory {
  key: string;
  name: string;
  risk: Risk;
  serviceCount: number;
  description: string;
  isCustom: boolean;
  rules: CatalogRule[];
  effective: { blocked: boolean; explanation: string };
}

/** What a rule request sends: level 0 alone, or level 6 with the machine's id and label. */
export type RuleScope = Scope;

export interface RuleRequest extends RuleScope {
  targetKind: TargetKind;
  targetKey: string;
  action: RuleAction;
}

export interface BulkRuleRequest extends RuleScope {
  targetKind: TargetKind;
  targetKeys: string[];
  action: RuleAction;
}

export interface BulkRuleError {
  key: string;
  message: string;
}

export interface BulkRuleResult {
  applied: number;
  errors: BulkRuleError[];
}

export interface SeedResult {
  servicesAdded: number;
  categoriesAdded: number;
}

export interface NewService {
  name: string;
  categoryKey: string;
  domains: string[];
  risk: Risk;
}

export type EventResult = 'Blocked' | 'Alerted' | 'Allowed';
export type Severity = 'Informational' | 'Low' | 'Medium' | 'High' | 'Critical';

export interface TolvaneEvent {
  id: string;
  occurredUtc: string;
  employeeName: string | null;
  virtualMachineId: string;
  line: string;
  reason: string | null;
  result: EventResult;
  kind: string;
  severity: Severity;
  securityViolationId: string | null;
}

export interface EventPage {
  items: TolvaneEvent[];
  totalCount: number;
}

export interface EventSummary {
  total: number;
  blocked: number;
  alerted: number;
  allowed: number;
  topBlockedDomains: { domain: string; count: number }[];
}

export interface EventQuery {
  vmId?: string;
  kind?: string;
  result?: string;
  minSeverity?: string;
  q?: string;
  page?: number;
  pageSize?: number;
}

export interface SeverityPolicy {
  notifyAtOrAbove: Severity;
  byIncident: Record<string, Severity>;
}

export interface RetentionSetting {
  days: number;
  min: number;
  max: number;
  presets: number[];
}
