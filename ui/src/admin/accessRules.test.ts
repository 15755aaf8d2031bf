import { describe, expect, it } from 'vitest';
import { PRESETS, activePreset, checkAddAdministrator, tabLevelsForEditing, toggledSet } from './accessRules';

const preset = (name: string): string[] => [...PRESETS.find((p) => p.name === name)!.capabilities];

describe('capability presets', () => {
  it('the Security preset holds 16 names, the Operator one 7, the Viewer one 2', () => {
    expect(new Set(preset('Security')).size).toBe(16);
    expect(preset('Operator')).toHaveLength(7);
    expect(preset('Viewer')).toEqual(['TolvaneView', 'TolvaneViewLogs']);
  });

  it.each([
    ['exactly the Security set, in any order', [...preset('Security')].reverse(), 'Security'],
    ['the Security set plus one more', [...preset('Security'), 'SomethingElse'], null],
    ['the Security set less one', preset('Security').slice(1), null],
    ['the Viewer set', ['TolvaneViewLogs', 'TolvaneView'], 'Viewer'],
    ['the Operator set', preset('Operator'), 'Operator'],
    ['nothing', [], null],
  ])('%s → %s', (_name, set, expected) => {
    expect(activePreset(set)).toBe(expected);
  });

  it('flipping a switch keeps the names that have no switch of their own', () => {
    const set = preset('Security');
    const off = toggledSet(set, 'DeleteRecordings', false);
    expect(off).toContain('TolvaneOverride');
    expect(off).toContain('TolvaneViewAnalytics');
    expect(off).not.toContain('DeleteRecordings');
    expect(activePreset(off)).toBeNull();
    expect(toggledSet(['TolvaneView'], 'TolvaneView', true)).toEqual(['TolvaneView']);
  });
});

describe('tab levels for editing', () => {
  it.each([
    [
      'a tab the service did not list takes the role default',
      'Administrator',
      [],
      'LiveMonitoring',
      'ReadWrite',
    ],
    ['…and is None where the role does not open it', 'Administrator', [], 'Settings', 'None'],
    ['a monitor reads its default tabs', 'ReadOnlyMonitor', [], 'Logs', 'ReadOnly'],
    [
      'a listed level wins',
      'Administrator',
      [{ tab: 'LiveMonitoring', level: 'None' }],
      'LiveMonitoring',
      'None',
    ],
    [
      'an unknown level counts as not listed',
      'Administrator',
      [{ tab: 'Logs', level: 'Owner' }],
      'Logs',
      'ReadWrite',
    ],
    [
      'a Super Administrator holds everything',
      'SuperAdministrator',
      [{ tab: 'Logs', level: 'None' }],
      'Logs',
      'ReadWrite',
    ],
  ])('%s', (_name, role, listed, tab, level) => {
    const rows = tabLevelsForEditing(role, listed);
    expect(rows).toHaveLength(10);
    expect(rows.find((r) => r.tab === tab)!.level).toBe(level);
  });
});

describe('the add form', () => {
  const ok = { displayName: 'Ann', email: 'ann@x.test', temporaryPassword: '12345678' };
  it.each([
    ['a complete form', ok, {}],
    [
      'everything wrong at once',
      { displayName: ' ', email: 'ann.x.test', temporaryPassword: '1234567' },
      {
        displayName: 'Full name is required',
        email: 'Valid email is required',
        temporaryPassword: 'Min 8 characters',
      },
    ],
    ['a blank email', { ...ok, email: '  ' }, { email: 'Valid email is required' }],
  ])('%s', (_name, input, errors) => {
    expect(checkAddAdministrator(input)).toEqual(errors);
  });
});
