import { describe, expect, it } from 'vitest';
import { workstationRow } from '../test/rows';
import {
  levelName,
  levelOptionLabel,
  machineOptionLabel,
  pickerLabel,
  scopeComplete,
  scopeDisplay,
  scopeForRequest,
} from './levels';
import type { ScopeLevel } from './types';

const rows = [workstationRow('m1', { vm: 'ENG-01', employee: 'Jane Smith' })];
const employees = [{ id: 'e1', displayName: 'Jane Smith' }];

describe('scope labels', () => {
  it.each([
    [0, 'Organization', 'Everyone'],
    [1, 'Department', 'Department'],
    [2, 'Team', 'Team'],
    [3, 'Role', 'Role'],
    [4, 'Employee', 'Employee'],
    [5, 'VmGroup', 'VmGroup'],
    [6, 'Vm', 'Vm'],
  ] as [ScopeLevel, string, string][])('level %i is %s, offered as %s', (level, name, option) => {
    expect(levelName(level)).toBe(name);
    expect(levelOptionLabel(level)).toBe(option);
  });

  it.each([
    [{ scopeLevel: 0, scopeLabel: 'Ignored' }, 'Everyone'],
    [{ scopeLevel: 2 }, 'Team'],
    [{ scopeLevel: 6, scopeLabel: 'ENG-01' }, 'ENG-01'],
    [{ scopeLevel: 4, scopeLabel: '' }, 'Employee'],
    [{ scopeLevel: 9 }, '9'],
  ])('%j displays as %s', (scope, text) => {
    expect(scopeDisplay(scope as never)).toBe(text);
  });

  it.each([
    [0, null, 'Everyone'],
    [6, 'm1', 'ENG-01'],
    [6, 'gone', 'Machine'],
    [4, 'e1', 'Employee: Jane Smith'],
    [4, 'gone', 'Employee: '],
  ] as [ScopeLevel, string | null, string][])(
    'the picker labels level %i subject %s as %j',
    (level, id, label) => {
      expect(pickerLabel(level, id, rows, employees)).toBe(label);
    },
  );

  it('names a machine choice by employee and machine', () => {
    expect(machineOptionLabel(rows[0]!)).toBe('Jane Smith · ENG-01');
  });
});

describe('scope completeness and sending', () => {
  it.each([
    [{ scopeLevel: 0 }, true],
    [{ scopeLevel: 6 }, false],
    [{ scopeLevel: 4, scopeSubjectId: '' }, false],
    [{ scopeLevel: 4, scopeSubjectId: 'e1' }, true],
  ])('%j complete: %s', (scope, complete) => {
    expect(scopeComplete(scope as never)).toBe(complete);
  });

  it('sends only the level for the whole organisation', () => {
    expect(scopeForRequest({ scopeLevel: 0, scopeSubjectId: 'x', scopeLabel: 'Everyone' })).toEqual({
      scopeLevel: 0,
    });
    expect(scopeForRequest({ scopeLevel: 6, scopeSubjectId: 'm1', scopeLabel: 'ENG-01' })).toEqual({
      scopeLevel: 6,
      scopeSubjectId: 'm1',
      scopeLabel: 'ENG-01',
    });
  });
});
