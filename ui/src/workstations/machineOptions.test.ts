import { describe, expect, it } from 'vitest';
import { workstationRow } from '../test/rows';
import { machineNames, machineOptions } from './machineOptions';
import { applyStatusChange } from './statusEvents';

describe('machineOptions', () => {
  it('offers every machine in list order, by its record names, and keeps the same options across pushes', () => {
    const rows = [
      workstationRow('b', { vm: 'FIN-WS-02', employee: 'Omar', vmId: 'VM-2', organizationId: 'org-1' }),
      workstationRow('a', { vm: 'ENG-WS-01', employee: '', vmId: 'VM-1' }),
    ];
    const options = machineOptions(rows);
    expect(options).toEqual([
      { id: 'b', name: 'FIN-WS-02', employeeName: 'Omar', vmCode: 'VM-2', organizationId: 'org-1' },
      { id: 'a', name: 'ENG-WS-01', employeeName: '', vmCode: 'VM-1', organizationId: null },
    ]);
    expect(machineNames(rows).get('a')).toBe('ENG-WS-01');
    const pushed = applyStatusChange(rows, { id: 'a', status: 'Error' });
    expect(machineOptions(pushed)).toBe(options);
    // Another load is another list.
    expect(machineOptions([rows[1]!]).map((m) => m.id)).toEqual(['a']);
  });
});
