import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { useState } from 'react';
import type { ReactElement } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { OverrideAdder, ScopePicker, useAssignableEmployees } from './ScopeControls';
import type { Scope } from './types';

const server = startServiceServer();
const rows = [workstationRow('m1', { vm: 'ENG-01', employee: 'Jane Smith' })];

function PickerHarness({ onChange }: { onChange: (s: Scope) => void }): ReactElement {
  const employees = useAssignableEmployees();
  const [scope, setScope] = useState<Scope>({ scopeLevel: 0 });
  return (
    <ScopePicker
      rows={rows}
      employees={employees}
      value={scope}
      onChange={(s) => {
        setScope(s);
        onChange(s);
      }}
    />
  );
}

describe('scope controls', () => {
  it('offers Everyone, Employee and Vm, and labels the chosen subject', async () => {
    server.use(
      http.get(api('/api/tolvane/policies/assignable-employees'), () =>
        HttpResponse.json([{ id: 'e1', displayName: 'Ann Lee' }]),
      ),
    );
    const user = userEvent.setup();
    const changes: Scope[] = [];
    render(<PickerHarness onChange={(s) => changes.push(s)} />);
    const level = screen.getByRole('combobox', { name: 'Applies to' });
    expect([...(level as HTMLSelectElement).options].map((o) => o.text)).toEqual([
      'Everyone',
      'Employee',
      'Vm',
    ]);
    await user.selectOptions(level, '4');
    await screen.findByRole('option', { name: 'Ann Lee' });
    await user.selectOptions(screen.getByRole('combobox', { name: 'Employee' }), 'e1');
    await user.selectOptions(level, '6');
    await user.selectOptions(screen.getByRole('combobox', { name: 'Machine' }), 'm1');
    expect(changes).toEqual([
      { scopeLevel: 4, scopeSubjectId: null, scopeLabel: '' },
      { scopeLevel: 4, scopeSubjectId: 'e1', scopeLabel: 'Employee: Ann Lee' },
      { scopeLevel: 6, scopeSubjectId: null, scopeLabel: '' },
      { scopeLevel: 6, scopeSubjectId: 'm1', scopeLabel: 'ENG-01' },
    ]);
  });

  it('adds an override only once the scope is complete, then starts afresh', async () => {
    const user = userEvent.setup();
    const onAdd = vi.fn();
    render(<OverrideAdder rows={rows} employees={[]} onAdd={onAdd} />);
    const add = screen.getByRole('button', { name: 'Add override' });
    expect(add).toBeDisabled();
    await user.selectOptions(screen.getByRole('combobox', { name: 'Machine' }), 'm1');
    await user.click(add);
    expect(onAdd).toHaveBeenCalledWith({ scopeLevel: 6, scopeSubjectId: 'm1', scopeLabel: 'ENG-01' });
    expect(screen.getByRole('combobox', { name: 'Machine' })).toHaveValue('');
    expect(add).toBeDisabled();
  });
});
