// What is in force for one machine (or the whole organisation): a machine's own rule overrides the
// organisation's, and a rule on the service itself overrides one on its category. The explanation says
// which rule decided; a conflict is any rule in reach that says the opposite of the one that decided.
import type { CategoryRow, RuleRow, ServiceRow } from './catalog-store.ts';
import { parseList } from './catalog-store.ts';

export interface RuleRecord {
  id: string;
  action: 'Block' | 'Allow';
  scopeLevel: number;
  scopeSubjectId?: string;
  scopeLabel?: string;
  reason: string | null;
}

export interface ServiceRecord {
  key: string;
  name: string;
  categoryName: string;
  risk: string;
  domains: string[];
  apiDomains: string[];
  cdnDomains: string[];
  executables: string[];
  enforcementMethods: string[];
  classification: string;
  description: string;
  isCustom: boolean;
  rules: RuleRecord[];
  effective: { blocked: boolean; explanation: string; hasConflict: boolean };
}

export interface CategoryRecord {
  key: string;
  name: string;
  risk: string;
  serviceCount: number;
  description: string;
  isCustom: boolean;
  rules: RuleRecord[];
  effective: { blocked: boolean; explanation: string };
}

export function ruleRecord(r: RuleRow): RuleRecord {
  return r.scope_level === 0
    ? { id: r.id, action: r.action, scopeLevel: 0, reason: r.reason }
    : {
        id: r.id,
        action: r.action,
        scopeLevel: r.scope_level,
        scopeSubjectId: r.scope_subject_id,
        scopeLabel: r.scope_label ?? undefined,
        reason: r.reason,
      };
}

/** The rules of one target, by scope: the viewed machine's and the organisation's. */
interface Reach {
  machine: RuleRow | undefined;
  org: RuleRow | undefined;
}

function reach(rules: readonly RuleRow[], vmId: string | null): Reach {
  return {
    machine: vmId ? rules.find((r) => r.scope_level === 6 && r.scope_subject_id === vmId) : undefined,
    org: rules.find((r) => r.scope_level === 0),
  };
}

const verb = (action: 'Block' | 'Allow'): string => (action === 'Block' ? 'Blocked' : 'Allowed');
const where = (r: RuleRow): string => (r.scope_level === 0 ? 'for everyone' : 'on this machine');

interface Decision {
  blocked: boolean;
  explanation: string;
  decidedBy: RuleRow | null;
}

/** A category on its own: the machine's rule, else the organisation's, else allowed. */
export function decideCategory(rules: readonly RuleRow[], vmId: string | null): Decision {
  const { machine, org } = reach(rules, vmId);
  if (machine) {
    const overriding = org && org.action !== machine.action ? `, overriding the organization rule` : '';
    return {
      blocked: machine.action === 'Block',
      explanation: `${verb(machine.action)} by a machine rule${overriding}.`,
      decidedBy: machine,
    };
  }
  if (org) {
    return {
      blocked: org.action === 'Block',
      explanation: `${verb(org.action)} for everyone by an organization rule.`,
      decidedBy: org,
    };
  }
  return { blocked: false, explanation: 'No rule — allowed by default.', decidedBy: null };
}

export function decideService(
  serviceRules: readonly RuleRow[],
  categoryRules: readonly RuleRow[],
  categoryName: string,
  vmId: string | null,
): Decision & { hasConflict: boolean } {
  const own = reach(serviceRules, vmId);
  const cat = reach(categoryRules, vmId);
  const inReach = [own.machine, own.org, cat.machine, cat.org].filter((r): r is RuleRow => r !== undefined);
  let decision: Decision;
  const decider = own.machine ?? own.org;
  if (decider) {
    const beaten = inReach.filter((r) => r !== decider && r.action !== decider.action);
    const note = beaten.length > 0 ? `, overriding ${describe(beaten[0]!, categoryName, serviceRules)}` : '';
    decision = {
      blocked: decider.action === 'Block',
      explanation: `${verb(decider.action)} ${where(decider)} by a service rule${note}.`,
      decidedBy: decider,
    };
  } else {
    const c = decideCategory(categoryRules, vmId);
    decision = c.decidedBy
      ? {
          blocked: c.blocked,
          explanation: `${verb(c.decidedBy.action)} ${where(c.decidedBy)} through its category ${categoryName}.`,
          decidedBy: c.decidedBy,
        }
      : c;
  }
  // Seen for everyone, machine rules that differ from the organisation's answer are worth a mark too.
  const elsewhere =
    vmId === null
      ? [...serviceRules, ...categoryRules].filter(
          (r) => r.scope_level !== 0 && (r.action === 'Block') !== decision.blocked,
        )
      : [];
  const hasConflict = inReach.some((r) => r.action !== inReach[0]!.action) || elsewhere.length > 0;
  if (elsewhere.length > 0) {
    const n = new Set(elsewhere.map((r) => r.scope_subject_id)).size;
    decision.explanation += ` ${n} machine${n === 1 ? ' differs' : 's differ'}.`;
  }
  return { ...decision, hasConflict };
}

function describe(r: RuleRow, categoryName: string, serviceRules: readonly RuleRow[]): string {
  const scope = r.scope_level === 0 ? 'organization' : 'machine';
  const kind = serviceRules.includes(r) ? 'service rule' : `${categoryName} category rule`;
  return `the ${scope} ${kind}`;
}

/** Automatic means of enforcement, from what the catalog knows of the service. */
export function enforcementMethods(s: ServiceRow): string[] {
  const methods = ['DNS'];
  if (parseList(s.domains).length > 0) methods.push('TLS SNI');
  if (parseList(s.executables).length > 0) methods.push('Process');
  return methods;
}

export function serviceRecord(
  s: ServiceRow,
  category: CategoryRow | undefined,
  rulesByTarget: Map<string, RuleRow[]>,
  visibleRules: (r: RuleRow) => boolean,
  vmId: string | null,
): ServiceRecord {
  const own = rulesByTarget.get(`Service:${s.key}`) ?? [];
  const cat = rulesByTarget.get(`Category:${s.category_key}`) ?? [];
  const categoryName = category?.name ?? s.category_key;
  const d = decideService(own.filter(visibleRules), cat.filter(visibleRules), categoryName, vmId);
  return {
    key: s.key,
    name: s.name,
    categoryName,
    risk: s.risk,
    domains: parseList(s.domains),
    apiDomains: parseList(s.api_domains),
    cdnDomains: parseList(s.cdn_domains),
    executables: parseList(s.executables),
    enforcementMethods: enforcementMethods(s),
    classification: s.classification,
    description: s.description,
    isCustom: s.is_custom === 1,
    rules: own.filter(visibleRules).map(ruleRecord),
    effective: { blocked: d.blocked, explanation: d.explanation, hasConflict: d.hasConflict },
  };
}

export function categoryRecord(
  c: CategoryRow,
  serviceCount: number,
  rules: readonly RuleRow[],
  vmId: string | null,
): CategoryRecord {
  const d = decideCategory(rules, vmId);
  return {
    key: c.key,
    name: c.name,
    risk: c.risk,
    serviceCount,
    description: c.description,
    isCustom: c.is_custom === 1,
    rules: rules.map(ruleRecord),
    effective: { blocked: d.blocked, explanation: d.explanation },
  };
}

export function rulesByTarget(rules: readonly RuleRow[]): Map<string, RuleRow[]> {
  const map = new Map<string, RuleRow[]>();
  for (const r of rules) {
    const key = `${r.target_kind}:${r.target_key}`;
    const list = map.get(key);
    if (list) list.push(r);
    else map.set(key, [r]);
  }
  return map;
}
