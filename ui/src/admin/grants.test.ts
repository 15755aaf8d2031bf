import { describe, expect, it } from 'vitest';
import { grantFlagsText, grantLabel } from './grants';
import type { VmAccessPermission } from './types';

const grant = (over: Partial<VmAccessPermission>): VmAccessPermission => ({
  id: 'g',
  virtualMachineId: null,
  department: null,
  canView: true,
  canExportLogs: false,
  validToUtc: null,
  revokedUtc: null,
  ...over,
});
const MACHINES = [{ id: 'vm-0001-abcdef', name: 'WS-Alpha' }];

describe('grant rows', () => {
  it.each([
    ['a machine in the list by its name', grant({ virtualMachineId: 'vm-0001-abcdef' }), 'WS-Alpha'],
    [
      'a machine no longer listed by the first 8 characters of its id',
      grant({ virtualMachineId: '12345678-gone' }),
      '12345678',
    ],
    ['a department grant', grant({ department: 'QA' }), 'Department: QA'],
  ])('labels %s', (_name, g, label) => {
    expect(grantLabel(g, MACHINES)).toBe(label);
  });

  it.each([
    [true, true, 'View · Export logs'],
    [true, false, 'View'],
    [false, true, 'Export logs'],
  ])('view %s, export %s reads "%s"', (canView, canExportLogs, text) => {
    expect(grantFlagsText(grant({ canView, canExportLogs }))).toBe(text);
  });
});
