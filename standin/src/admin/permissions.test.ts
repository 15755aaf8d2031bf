import { describe, expect, it } from 'vitest';
import { parseCapabilitySet, parseGrant, roleDefaultLevel } from './permissions.ts';

describe('role default tab levels', () => {
  it.each([
    ['SuperAdministrator', 'Settings', 'ReadWrite'],
    ['Administrator', 'LiveMonitoring', 'ReadWrite'],
    ['Administrator', 'VirtualMachines', 'None'],
    ['Administrator', 'Administrators', 'None'],
    ['ReadOnlyMonitor', 'Recordings', 'ReadOnly'],
    ['ReadOnlyMonitor', 'LiveMonitoring', 'None'],
    ['ReadOnlyMonitor', 'Policies', 'None'],
  ] as const)('%s / %s is %s', (role, tab, level) => {
    expect(roleDefaultLevel(role, tab)).toBe(level);
  });
});

describe('capability sets', () => {
  it('keeps known names in their fixed order without duplicates', () => {
    expect(parseCapabilitySet(['TolvaneView', 'DeleteRecordings', 'TolvaneView'])).toEqual({
      set: ['DeleteRecordings', 'TolvaneView'],
    });
    expect(parseCapabilitySet([])).toEqual({ set: [] });
  });

  it.each([
    ['an unknown name', ['DeleteEverything']],
    ['a non-text entry', [1]],
    ['no list', 'TolvaneView'],
    ['nothing', undefined],
  ])('refuses %s', (_name, value) => {
    expect(parseCapabilitySet(value)).toHaveProperty('error');
  });
});

describe('grant validity', () => {
  const now = new Date('2026-01-01T00:00:00Z');
  it.each([
    ['a machine grant', { virtualMachineId: 'vm-1', department: null, canView: true, canExportLogs: false }],
    [
      'a department grant with export',
      { virtualMachineId: null, department: 'QA', canView: true, canExportLogs: true },
    ],
    ['an export-only grant', { department: 'IT', canView: false, canExportLogs: true }],
    ['an end in the future', { department: 'IT', canView: true, validToUtc: '2026-02-01T00:00:00Z' }],
  ])('accepts %s', (_name, body) => {
    expect(parseGrant(body, now)).not.toHaveProperty('error');
  });

  it.each([
    ['both a machine and a department', { virtualMachineId: 'vm-1', department: 'QA' }],
    ['neither', { virtualMachineId: null, department: null }],
    ['a blank machine id', { virtualMachineId: '  ' }],
    ['a department not in the list', { department: 'Kitchen' }],
    ['a grant of nothing', { department: 'QA', canView: false, canExportLogs: false }],
    ['flags that are not booleans', { department: 'QA', canView: 'yes' }],
    ['an end in the past', { department: 'QA', validToUtc: '2025-12-31T00:00:00Z' }],
    ['an end that is not a time', { department: 'QA', validToUtc: 'soon' }],
  ])('refuses %s', (_name, body) => {
    expect(parseGrant(body, now)).toHaveProperty('error');
  });
});
