// The seven scope levels, how scopes are labelled and displayed, and when one is complete.
import type { AssignableEmployee, Scope, ScopeLevel, ScopeMachine } from './types';

export const SCOPE_LEVEL_NAMES: Readonly<Record<ScopeLevel, string>> = {
  0: 'Organization',
  1: 'Department',
  2: 'Team',
  3: 'Role',
  4: 'Employee',
  5: 'VmGroup',
  6: 'Vm',
};

export const ORGANIZATION = 0;
export const EMPLOYEE = 4;
export const VM = 6;

/** What the pickers offer unless told otherwise. */
export const DEFAULT_PICKER_LEVELS: readonly ScopeLevel[] = [0, 4, 6];

export function isScopeLevel(value: unknown): value is ScopeLevel {
  return typeof value === 'number' && Number.isInteger(value) && value >= 0 && value <= 6;
}

/** The level's name; a code outside the table shows as itself. */
export function levelName(level: number): string {
  return isScopeLevel(level) ? SCOPE_LEVEL_NAMES[level] : String(level);
}

/** How a picker names a level among its options: the whole organisation reads "Everyone". */
export function levelOptionLabel(level: ScopeLevel): string {
  return level === ORGANIZATION ? 'Everyone' : SCOPE_LEVEL_NAMES[level];
}

/** A scope as shown anywhere: "Everyone", else its label, else its level's name. */
export function scopeDisplay(scope: Pick<Scope, 'scopeLevel' | 'scopeLabel'>): string {
  if (scope.scopeLevel === ORGANIZATION) return 'Everyone';
  return scope.scopeLabel ? scope.scopeLabel : levelName(scope.scopeLevel);
}

export function scopeComplete(scope: Scope): boolean {
  return scope.scopeLevel === ORGANIZATION || !!scope.scopeSubjectId;
}

/** The label the picker gives a chosen subject. */
export function pickerLabel(
  level: ScopeLevel,
  subjectId: string | null | undefined,
  rows: readonly Pick<ScopeMachine, 'id' | 'vm'>[],
  employees: readonly AssignableEmployee[],
): string {
  if (level === ORGANIZATION) return 'Everyone';
  if (level === VM) return rows.find((r) => r.id === subjectId)?.vm ?? 'Machine';
  if (level === EMPLOYEE) return `Employee: ${employees.find((e) => e.id === subjectId)?.displayName ?? ''}`;
  return '';
}

/** "Employee · machine": how a machine is named in the machine choices. */
export function machineOptionLabel(row: Pick<ScopeMachine, 'employee' | 'vm'>): string {
  return `${row.employee} · ${row.vm}`;
}

/** What travels to the service: only the level for the whole organisation. */
export function scopeForRequest(scope: Scope): Scope {
  if (scope.scopeLevel === ORGANIZATION) return { scopeLevel: ORGANIZATION };
  return {
    scopeLevel: scope.scopeLevel,
    scopeSubjectId: scope.scopeSubjectId ?? '',
    scopeLabel: scope.scopeLabel ?? '',
  };
}
