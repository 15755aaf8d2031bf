// Assigning a named policy: the organisation, a department by name, an employee or a machine.
import { useState } from 'react';
import type { ReactElement } from 'react';
import { UserPlus } from 'lucide-react';
import { Button } from '../kit/Button';
import { Select, TextField } from '../kit/Field';
import type { AssignableEmployee, ScopeMachine } from '../scopes/types';
import { ASSIGN_LEVELS, assignmentRequest, type AssignmentChoice } from './policyTexts';
import type { AssignmentRequest } from './types';
import rulesStyles from './Rules.module.css';

export function AssignmentPicker({
  machines,
  employees,
  busy,
  onAssign,
}: {
  machines: readonly ScopeMachine[];
  employees: readonly AssignableEmployee[];
  busy: boolean;
  onAssign: (request: AssignmentRequest) => void;
}): ReactElement {
  const [choice, setChoice] = useState<AssignmentChoice>({ level: 0, subjectId: '', text: '' });
  const request = assignmentRequest(choice, machines, employees);
  const levelName = ASSIGN_LEVELS.find((l) => l.code === choice.level)?.name ?? '';
  return (
    <div className={rulesStyles.ruleRow}>
      <Select
        label="Assign to"
        aria-label="Scope level"
        value={String(choice.level)}
        options={ASSIGN_LEVELS.map((l) => ({ value: String(l.code), label: l.name }))}
        onChange={(e) => setChoice({ level: Number(e.target.value), subjectId: '', text: '' })}
      />
      {choice.level === 6 && (
        <Select
          label="Machine"
          value={choice.subjectId}
          placeholder="Select machine…"
          options={machines.map((m) => ({ value: m.id, label: `${m.employee} · ${m.vm}` }))}
          onChange={(e) => setChoice({ ...choice, subjectId: e.target.value })}
        />
      )}
      {choice.level === 4 && (
        <Select
          label="Employee"
          value={choice.subjectId}
          placeholder="Select employee…"
          options={employees.map((e) => ({ value: e.id, label: e.displayName }))}
          onChange={(e) => setChoice({ ...choice, subjectId: e.target.value })}
        />
      )}
      {choice.level === 1 && (
        <TextField
          label={levelName}
          placeholder={`${levelName} name`}
          value={choice.text}
          onChange={(e) => setChoice({ ...choice, text: e.target.value })}
        />
      )}
      {choice.level === 0 && <p className={rulesStyles.hint}>The whole organization</p>}
      <Button
        variant="primary"
        icon={<UserPlus size={16} />}
        disabled={busy || request === null}
        onClick={() => request && onAssign(request)}
      >
        Assign
      </Button>
    </div>
  );
}
