import { describe, expect, it } from 'vitest';
import { allowedSections, pathForSection, sectionFromPath, type TabPermission } from './sections';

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
