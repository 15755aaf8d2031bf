// The scope a filtering rule, override or assignment applies at, with the service's field names.

export type ScopeLevel = 0 | 1 | 2 | 3 | 4 | 5 | 6;

export interface Scope {
  scopeLevel: ScopeLevel;
  /** The employee's or machine's id; empty or absent for the whole organisation. */
  scopeSubjectId?: string | null;
  /** Display text; absent for the whole organisation. */
  scopeLabel?: string | null;
}

export interface AssignableEmployee {
  id: string;
  displayName: string;
}

/** What the controls read of a workstation row: its id, machine name and employee. */
export interface ScopeMachine {
  id: string;
  vm: string;
  employee: string;
}
