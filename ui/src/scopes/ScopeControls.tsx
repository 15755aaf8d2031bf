// The scope kit of the filtering pages: the "Applies to" picker, the override adder, the "Viewing"
// picker and the chip that shows a scope.
//   const employees = useAssignableEmployees();
//   <ScopePicker rows={rows} employees={employees} value={scope} onChange={setScope} />
//   <OverrideAdder rows={rows} employees={employees} busy={saving} onAdd={(scope) => add(scope)} />
//   <ViewingPicker rows={rows} value={vmId} onChange={setVmId} />
//   <ScopeChip scope={rule} />
import { useEffect, useState } from 'react';
import type { ReactElement, ReactNode } from 'react';
import { Plus } from 'lucide-react';
import { Badge } from '../kit/Badge';
import { Button } from '../kit/Button';
import { Select } from '../kit/Field';
import { useRequestGuard } from '../kit/useRequestGuard';
import { loadAssignableEmployees } from './api';
import {
  DEFAULT_PICKER_LEVELS,
  EMPLOYEE,
  ORGANIZATION,
  VM,
  isScopeLevel,
  levelOptionLabel,
  machineOptionLabel,
  pickerLabel,
  scopeComplete,
  scopeDisplay,
} from './levels';
import type { AssignableEmployee, Scope, ScopeLevel, ScopeMachine } from './types';
import styles from './ScopeControls.module.css';

/** The frame's workstation rows (or anything with their id, machine name and employee). */
type Rows = readonly ScopeMachine[];

/** The assignable employees, read once; an empty list while reading or after a failure. */
export function useAssignableEmployees(): readonly AssignableEmployee[] {
  const [employees, setEmployees] = useState<AssignableEmployee[]>([]);
  const guard = useRequestGuard();
  useEffect(() => {
    const ticket = guard.begin();
    loadAssignableEmployees().then(
      (list) => ticket.isCurrent() && setEmployees(list),
      () => undefined,
    );
  }, [guard]);
  return employees;
}

export interface ScopePickerProps {
  rows: Rows;
  employees: readonly AssignableEmployee[];
  value: Scope;
  levels?: readonly ScopeLevel[];
  disabled?: boolean;
  onChange: (scope: Scope) => void;
}

export function ScopePicker({
  rows,
  employees,
  value,
  levels = DEFAULT_PICKER_LEVELS,
  disabled = false,
  onChange,
}: ScopePickerProps): ReactElement {
  const subject = value.scopeSubjectId ?? '';
  const chooseLevel = (raw: string): void => {
    const level = Number(raw);
    if (!isScopeLevel(level)) return;
    // A new level forgets the subject of the old one.
    onChange({
      scopeLevel: level,
      scopeSubjectId: null,
      scopeLabel: level === ORGANIZATION ? 'Everyone' : '',
    });
  };
  const chooseSubject = (id: string): void =>
    onChange({
      scopeLevel: value.scopeLevel,
      scopeSubjectId: id || null,
      scopeLabel: id ? pickerLabel(value.scopeLevel, id, rows, employees) : '',
    });
  return (
    <div className={styles.picker}>
      <Select
        label="Applies to"
        value={String(value.scopeLevel)}
        disabled={disabled}
        options={levels.map((level) => ({ value: String(level), label: levelOptionLabel(level) }))}
        onChange={(e) => chooseLevel(e.target.value)}
      />
      {value.scopeLevel === VM && (
        <Select
          label="Machine"
          value={subject}
          disabled={disabled}
          placeholder="Select machine…"
          options={rows.map((r) => ({ value: r.id, label: machineOptionLabel(r) }))}
          onChange={(e) => chooseSubject(e.target.value)}
        />
      )}
      {value.scopeLevel === EMPLOYEE && (
        <Select
          label="Employee"
          value={subject}
          disabled={disabled}
          placeholder="Select employee…"
          options={employees.map((e) => ({ value: e.id, label: e.displayName }))}
          onChange={(e) => chooseSubject(e.target.value)}
        />
      )}
    </div>
  );
}

const FRESH_OVERRIDE: Scope = { scopeLevel: VM, scopeSubjectId: null, scopeLabel: '' };

export interface OverrideAdderProps {
  rows: Rows;
  employees: readonly AssignableEmployee[];
  /** The host page's own inputs, between the picker and the button. */
  children?: ReactNode;
  busy?: boolean;
  /** The host page's own reason it cannot add now. */
  canAdd?: boolean;
  onAdd: (scope: Scope) => void;
}

export function OverrideAdder({
  rows,
  employees,
  children,
  busy = false,
  canAdd = true,
  onAdd,
}: OverrideAdderProps): ReactElement {
  const [scope, setScope] = useState<Scope>(FRESH_OVERRIDE);
  return (
    <div className={styles.adder}>
      <ScopePicker
        rows={rows}
        employees={employees}
        value={scope}
        levels={[VM, EMPLOYEE]}
        onChange={setScope}
      />
      {children}
      <Button
        variant="primary"
        icon={<Plus size={16} />}
        disabled={busy || !canAdd || !scopeComplete(scope)}
        onClick={() => {
          onAdd(scope);
          setScope(FRESH_OVERRIDE);
        }}
      >
        Add override
      </Button>
    </div>
  );
}

export interface ViewingPickerProps {
  rows: Rows;
  /** The machine whose effective state is shown; empty for the organisation policy. */
  value: string;
  onChange: (vmId: string) => void;
}

export function ViewingPicker({ rows, value, onChange }: ViewingPickerProps): ReactElement {
  return (
    <Select
      label="Viewing"
      value={value}
      options={[
        { value: '', label: 'Everyone (organization policy)' },
        ...rows.map((r) => ({ value: r.id, label: machineOptionLabel(r) })),
      ]}
      onChange={(e) => onChange(e.target.value)}
    />
  );
}

export function ScopeChip({ scope }: { scope: Pick<Scope, 'scopeLevel' | 'scopeLabel'> }): ReactElement {
  return <Badge tone={scope.scopeLevel === ORGANIZATION ? 'neutral' : 'accent'}>{scopeDisplay(scope)}</Badge>;
}
