import { describe, expect, it } from 'vitest';
import {
  allowedSections,
  pathForSection,
  sectionFromPath,
  sectionLevel,
  type TabPermission,
} from './sections';

describe('allowedSections', () => {
  it.each([
    [
      'SuperAdministrator',
      'dashboard live vms employees messages recordings screenshots security logs analytics admins policies tolvane settings',
    ],
    ['Administrator', 'dashboard live employees recordings screenshots logs analytics policies tolvane'],
    ['ReadOnlyMonitor', 'employees recordings screenshots logs analytics'],
    ['Auditor', ''],
    [null, ''],
  ])('role %s has its default set', (role, expected) => {
    expect(allowedSections(role, null).join(' ')).toBe(expected);
    expect(allowedSections(role, []).join(' ')).toBe(expected);
  });

  it('hides only sections whose tab is "None"; missing tabs and tab-less sections stay', () => {
    const tabs: TabPermission[] = [
      { tab: 'Recordings', level: 'None' },
      { tab: 'LiveMonitoring', level: 'ReadOnly' },
      { tab: 'Employees', level: 'ReadWrite' },
      // A tab outside the role's defaults adds nothing.
      { tab: 'Settings', level: 'ReadWrite' },
    ];
    expect(allowedSections('Administrator', tabs).join(' ')).toBe(
      'dashboard live employees screenshots logs analytics policies tolvane',
    );
  });

  it('applies to the Super Administrator too', () => {
    const tabs: TabPermission[] = [{ tab: 'Administrators', level: 'None' }];
    expect(allowedSections('SuperAdministrator', tabs)).not.toContain('admins');
  });
});

describe('section and address', () => {
  it.each([
    ['/', 'dashboard'],
    ['', 'dashboard'],
    ['/vms', 'vms'],
    ['/recordings/', 'recordings'],
    ['/logs/extra/parts', 'logs'],
    ['/tolvane', 'tolvane'],
    ['/nothing', 'dashboard'],
    ['/nothing/vms', 'dashboard'],
    ['/Dashboard', 'dashboard'],
    ['/VMS', 'dashboard'],
  ])('%s reads as %s', (path, section) => {
    expect(sectionFromPath(path)).toBe(section);
  });

  it('writes "/" for the dashboard and "/id" otherwise', () => {
    expect(pathForSection('dashboard')).toBe('/');
    expect(pathForSection('admins')).toBe('/admins');
  });
});

describe('sectionLevel', () => {
  const tabs: TabPermission[] = [
    { tab: 'Policies', level: 'ReadOnly' },
    { tab: 'Recordings', level: 'ReadWrite' },
    { tab: 'Logs', level: 'Sometimes' as TabPermission['level'] },
  ];
  it.each([
    ['a listed tab gives its level', 'Administrator', tabs, 'policies', 'ReadOnly'],
    [
      'a listed level applies to the Super Administrator too',
      'SuperAdministrator',
      tabs,
      'policies',
      'ReadOnly',
    ],
    ['a Read-Only Monitor may be granted more', 'ReadOnlyMonitor', tabs, 'recordings', 'ReadWrite'],
    ['an unlisted tab takes the role default', 'Administrator', tabs, 'employees', 'ReadWrite'],
    ["a Read-Only Monitor's default is read-only", 'ReadOnlyMonitor', null, 'employees', 'ReadOnly'],
    ['an unknown level counts as unlisted', 'ReadOnlyMonitor', tabs, 'logs', 'ReadOnly'],
    ['a section without a tab answers to no level', 'ReadOnlyMonitor', tabs, 'screenshots', 'ReadWrite'],
    ['no role, no access', null, null, 'employees', 'None'],
  ] as const)('%s', (_case, role, list, section, level) => {
    expect(sectionLevel(role, list, section)).toBe(level);
  });
});
