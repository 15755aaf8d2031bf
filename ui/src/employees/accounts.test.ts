import { describe, expect, it } from 'vitest';
import type { BreakStateByWorkstation } from '../realtime/types';
import { workstationRow } from '../test/rows';
import { accountActions, machineLabel } from './accounts';
import { accountInitials, breakToday, departmentChoices, matchingRows } from './people';

describe('account actions by state and role', () => {
  it.each([
    ['PendingApproval', 'SuperAdministrator', ['approve', 'reject']],
    ['Active', 'SuperAdministrator', ['generatePassword', 'resetLink', 'disable']],
    ['Disabled', 'SuperAdministrator', []],
    ['Rejected', 'SuperAdministrator', []],
    ['SomethingNew', 'SuperAdministrator', []],
    // The service refuses these roles, so the drawer offers them nothing.
    ['PendingApproval', 'Administrator', []],
    ['Active', 'Administrator', []],
    ['Active', 'ReadOnlyMonitor', []],
    ['Active', null, []],
  ])('%s for %s offers %j', (status, role, expected) => {
    expect(accountActions(status, role)).toEqual(expected);
  });
});

describe('account and row presentation', () => {
  const rows = [
    workstationRow('1', { vm: 'ENG-01', dept: 'Engineering' }),
    workstationRow('2', { vm: 'QA-02', dept: 'QA' }),
  ];

  it('names the machine of an account, or says it is unknown', () => {
    expect(machineLabel({ virtualMachineId: '2' }, rows)).toBe('QA-02');
    expect(machineLabel({ virtualMachineId: 'gone' }, rows)).toBe('Unknown machine');
    expect(machineLabel({ virtualMachineId: null }, rows)).toBe('Unknown machine');
  });

  it.each([
    ['Ada  Byron\tKing', 'AB'],
    ['cher', 'C'],
    ['   ', '?'],
    [null, '?'],
  ])('initials of %j are %s', (name, expected) => {
    expect(accountInitials(name)).toBe(expected);
  });

  it('rebuilds the department chips from the current rows', () => {
    expect(departmentChoices(rows)).toEqual(['All', 'Engineering', 'QA']);
    expect(departmentChoices(rows.slice(1))).toEqual(['All', 'QA']);
  });

  it('matches rows by department chip and by search over name, department, email and machine', () => {
    expect(matchingRows(rows, 'QA', '').map((r) => r.id)).toEqual(['2']);
    expect(matchingRows(rows, 'All', '  eng-0 ').map((r) => r.id)).toEqual(['1']);
    expect(matchingRows(rows, 'All', 'ENGINEERING').map((r) => r.id)).toEqual(['1']);
    expect(matchingRows(rows, 'QA', 'eng')).toEqual([]);
  });

  it.each([
    ['no summary', undefined, { text: 'None', running: null }],
    [
      'a zero total',
      { totalBreakSeconds: 0, onBreak: false, activeBreakIsOverstay: false },
      { text: 'None', running: null },
    ],
    [
      'a running break',
      { totalBreakSeconds: 900, onBreak: true, activeBreakIsOverstay: false },
      { text: '15 min', running: 'On break' },
    ],
    [
      'an overstay',
      { totalBreakSeconds: 4000, onBreak: true, activeBreakIsOverstay: true },
      { text: '1 h 7 min', running: 'Over break' },
    ],
  ])('break today with %s', (_name, summary, expected) => {
    const breaks: BreakStateByWorkstation = summary
      ? {
          r: {
            virtualMachineId: 'r',
            breakCount: 1,
            activeBreakStartedUtc: null,
            activeBreakPlannedSeconds: 600,
            ...summary,
          },
        }
      : {};
    expect(breakToday(breaks, 'r')).toEqual(expected);
  });
});
