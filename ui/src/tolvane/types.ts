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

/** Which custom list: the denylist or the allowlist. */
export type ListKind = 'deny' | 'allow';

/** One entry of the denylist or allowlist. */
export interface ListRule extends Scope {
  id: string;
  /** The normalised domain. */
  domain: string;
  /** The domain as shown, "*." in front when subdomains are included. */
  display: string;
  group?: string | null;
  reason?: string | null;
  expiresUtc?: string | null;
  enabled: boolean;
  /** "Manual" for rules typed in the console. */
  source: string;
}

export interface NewListRule {
  domain: string;
  reason?: string;
  scopeLevel: 0 | 6;
  scopeSubjectId?: string;
  scopeLabel?: string;
  expiresUtc?: string;
  acknowledgeRisk: boolean;
}

export interface Bypass {
  id: string;
  domain: string;
  includeSubdomains: boolean;
  group?: string | null;
  highRisk: boolean;
}

export interface BypassAssessment {
  highRisk: boolean;
  bypasses: Bypass[];
}

export interface ImportResult {
  added: number;
  skipped: number;
  invalid: string[];
}

export type PolicyTargetKind = 'Service' | 'Category' | 'Domain' | 'GitHub';

export interface PolicyRule {
  targetKind: PolicyTargetKind;
  targetKey: string;
  includeSubdomains: boolean;
  action: RuleAction;
  /** Read back only: the target as people read it. */
  target?: string;
}

export interface NamedPolicySummary {
  id: string;
  name: string;
  description?: string | null;
  isTemplate: boolean;
  ruleCount: number;
  assignmentCount: number;
  versionCount: number;
}

export interface PolicyVersion {
  versionNumber: number;
  hash: string;
  rules: PolicyRule[];
}

export interface PolicyAssignment {
  id: string;
  scopeLevelName: string;
  scopeLabel?: string | null;
}

export interface NamedPolicyDetail extends NamedPolicySummary {
  currentVersion?: PolicyVersion | null;
  assignments: PolicyAssignment[];
}

export interface AssignmentRequest {
  scopeLevel: number;
  subjectId?: string;
  subjectKey?: string;
  label: string;
}

export type Decision = 'Block' | 'Allow';

export interface GoogleOverride extends Scope {
  id: string;
  decision: Decision;
}

export interface GooglePolicyView {
  service: string;
  effectiveDecision: Decision | null;
  overrides: GoogleOverride[];
}

export interface FileTransferPolicy extends Scope {
  id: string;
  maxBytes: number;
  allowedExtensions?: string[] | null;
}

export interface GitHubResource extends Scope {
  id: string;
  owner: string;
  repo: string | null;
  enabled: boolean;
  allowBrowser: boolean;
  allowClone: boolean;
  allowFetch: boolean;
  allowPull: boolean;
  allowPush: boolean;
  allowCreateBranch: boolean;
  allowApi: boolean;
  allowActions: boolean;
  allowReleases: boolean;
  allowPackages: boolean;
  autoAllowNewRepos: boolean;
}

export interface GitHubPermissionSet {
  browser: boolean;
  clone: boolean;
  fetch: boolean;
  pull: boolean;
  push: boolean;
  createBranch: boolean;
  api: boolean;
  actions: boolean;
  releases: boolean;
  packages: boolean;
  autoAllowNewRepos: boolean;
}

export interface GitHubPreset {
  key: string;
  name: string;
  description: string;
  permissions: GitHubPermissionSet;
}

/** The access mode; other fields the service returns travel back unchanged. */
export interface GitHubAccessMode {
  blockUnapprovedResources: boolean;
  requireCompanyAccount: boolean;
  [other: string]: unknown;
}
