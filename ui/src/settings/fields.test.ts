import { describe, expect, it } from 'vitest';
import { changedKeys, clearLabel, groupEntries, isEditable, machineLabel, overrideCount } from './fields';
import type { SettingEntry } from './types';

const e = (key: string, value: string, over: Partial<SettingEntry> = {}): SettingEntry => ({
  key,
  value,
  group: 'G',
  ...over,
});
const GLOBAL = { kind: 'global' } as const;
const VM = { kind: 'vm', vmId: 'vm1' } as const;

describe('which entries may be edited', () => {
  it.each([
    ['a Super Administrator, organisation, ordinary key', {}, GLOBAL, true, true],
    [
      'a Super Administrator, organisation, per-machine-only key',
      { overrideOnly: true },
      GLOBAL,
      true,
      false,
    ],
    ['a Super Administrator, machine, overridable key', { overridable: true }, VM, true, true],
    ['a Super Administrator, machine, organisation-wide key', { overridable: false }, VM, true, false],
    [
      'a Super Administrator, machine, per-machine-only key',
      { overrideOnly: true, overridable: true },
      VM,
      true,
      true,
    ],
    ['an Administrator, organisation', {}, GLOBAL, false, false],
    ['an Administrator, machine, overridable key', { overridable: true }, VM, false, false],
  ] as const)('%s', (_what, over, target, superAdmin, editable) => {
    expect(isEditable(e('Recording.SegmentMinutes', '5', over), target, superAdmin)).toBe(editable);
  });
});

describe('changed keys', () => {
  const entries = [
    e('Recording.SegmentMinutes', '5'),
    e('Media.RetentionHours', '', { overrideOnly: true }),
    e('Update.Channel', 'Production'),
    e('Streaming.MaxFrameRate', '30'),
  ];
  it.each([
    ['nothing edited', {}, []],
    ['changed and changed back', { 'Recording.SegmentMinutes': '5' }, []],
    ['one change', { 'Recording.SegmentMinutes': '6' }, ['Recording.SegmentMinutes']],
    ['compared as text, not as numbers', { 'Recording.SegmentMinutes': '05' }, ['Recording.SegmentMinutes']],
    ['a key this target may not edit is never sent', { 'Media.RetentionHours': '48' }, []],
    ['a key the console does not show is never sent', { 'Streaming.MaxFrameRate': '10' }, []],
    [
      'several, in list order',
      { 'Update.Channel': 'Pilot', 'Recording.SegmentMinutes': '7' },
      ['Recording.SegmentMinutes', 'Update.Channel'],
    ],
  ])('%s', (_what, edits, expected) => {
    expect(changedKeys(entries, edits, GLOBAL, true)).toEqual(expected);
  });

  it('a read-only administrator has no changed keys, whatever was typed', () => {
    expect(changedKeys(entries, { 'Recording.SegmentMinutes': '6' }, GLOBAL, false)).toEqual([]);
  });
});

describe('overrides and grouping', () => {
  const machine = [
    e('Update.Channel', 'Pilot', { group: 'Agent Updates', source: 'Vm', globalValue: 'Production' }),
    e('Recording.SegmentMinutes', '5', { group: 'Recording', source: 'Global', globalValue: '5' }),
    e('Media.RetentionHours', '72', { group: 'Recording', source: 'Vm', globalValue: '' }),
    e('Unknown.Key', '1', { group: 'Hidden' }),
  ];

  it('counts the machine’s own values and names what clearing one inherits', () => {
    expect(overrideCount(machine)).toBe(2);
    expect(overrideCount(machine.map((x) => ({ ...x, source: 'Global' })))).toBe(0);
    expect(clearLabel(machine[0]!)).toBe('Clear · inherit Production');
    expect(clearLabel(machine[2]!)).toBe('Clear · inherit default');
  });

  it('groups in order of first appearance and leaves out keys the console does not know', () => {
    expect(groupEntries(machine).map((g) => [g.group, g.entries.map((x) => x.key)])).toEqual([
      ['Agent Updates', ['Update.Channel']],
      ['Recording', ['Recording.SegmentMinutes', 'Media.RetentionHours']],
    ]);
  });

  it.each([
    [{ name: 'ENG-01', employeeName: 'Jane Smith' }, 'Jane Smith · ENG-01'],
    [{ name: 'ENG-02', employeeName: '  ' }, 'ENG-02'],
    [{ name: 'ENG-03', employeeName: null }, 'ENG-03'],
  ])('offers %j as "%s"', (m, label) => {
    expect(machineLabel(m)).toBe(label);
  });
});
