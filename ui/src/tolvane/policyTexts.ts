// The named-policy page's rules: editable rule rows, the version line, and assignment requests.
import type { AssignableEmployee } from '../scopes/types';
import type { AssignmentRequest, NamedPolicyDetail, PolicyRule, PolicyTargetKind } from './types';

export type EditableRule = Omit<PolicyRule, 'target'>;

export const TARGET_KINDS: readonly PolicyTargetKind[] = ['Service', 'Category', 'Domain', 'GitHub'];

export const KEY_PLACEHOLDERS: Readonly<Record<PolicyTargetKind, string>> = {
  Service: 'dropbox',
  Category: 'cloud-storage',
  Domain: 'example.com',
  GitHub: 'org/Name',
};

export function freshRule(): EditableRule {
  return { targetKind: 'Category', targetKey: '', includeSubdomains: false, action: 'Block' };
}

/** The rules worth sending: those with a key, trimmed. */
export function rulesToSend(rules: readonly EditableRule[]): EditableRule[] {
  return rules
    .filter((r) => r.targetKey.trim() !== '')
    .map((r) => ({
      targetKind: r.targetKind,
      targetKey: r.targetKey.trim(),
      includeSubdomains: r.includeSubdomains,
      action: r.action,
    }));
}

export function editableRules(detail: NamedPolicyDetail): EditableRule[] {
  return (detail.currentVersion?.rules ?? []).map((r) => ({
    targetKind: r.targetKind,
    targetKey: r.targetKey,
    includeSubdomains: r.includeSubdomains,
    action: r.action,
  }));
}

/** "RULES · v2 · 3f9a0c1b2d" */
export function rulesHeading(detail: NamedPolicyDetail | null): string {
  const v = detail?.currentVersion;
  return v ? `RULES · v${v.versionNumber} · ${v.hash.slice(0, 10)}` : 'RULES';
}

/** The levels the assignment picker offers, by level name. */
export const ASSIGN_LEVELS: readonly { code: number; name: string }[] = [
  { code: 0, name: 'Organization' },
  { code: 1, name: 'Department' },
  { code: 4, name: 'Employee' },
  { code: 6, name: 'Vm' },
];

export interface AssignmentChoice {
  level: number;
  /** The chosen machine or employee id. */
  subjectId: string;
  /** The typed department name. */
  text: string;
}

export interface AssignMachine {
  id: string;
  vm: string;
}

/**
 * The request for a choice, or null while it is incomplete: a machine or employee must be chosen, and
 * a department must have a name (a blank one would assign to a scope that names nothing).
 */
export function assignmentRequest(
  choice: AssignmentChoice,
  machines: readonly AssignMachine[],
  employees: readonly AssignableEmployee[],
): AssignmentRequest | null {
  if (choice.level === 0) return { scopeLevel: 0, label: 'Organization' };
  if (choice.level === 6) {
    if (!choice.subjectId) return null;
    const vm = machines.find((m) => m.id === choice.subjectId)?.vm;
    return { scopeLevel: 6, subjectId: choice.subjectId, label: vm || 'VM' };
  }
  if (choice.level === 4) {
    if (!choice.subjectId) return null;
    const name = employees.find((e) => e.id === choice.subjectId)?.displayName;
    return { scopeLevel: 4, subjectId: choice.subjectId, label: name ? `Employee: ${name}` : 'Employee' };
  }
  const text = choice.text.trim();
  if (!text) return null;
  const level = ASSIGN_LEVELS.find((l) => l.code === choice.level)?.name ?? 'Department';
  return { scopeLevel: choice.level, subjectKey: text, label: `${level}: ${text}` };
}

export function seedTemplatesText(seeded: number): string {
  return seeded > 0 ? `Seeded ${seeded} templates.` : 'Templates already present.';
}
