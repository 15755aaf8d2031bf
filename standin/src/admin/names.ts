// The names of an administrator's permission layers: the console's tabs and the data permissions.

export const TABS = [
  'LiveMonitoring',
  'VirtualMachines',
  'Employees',
  'Analytics',
  'Logs',
  'Administrators',
  'Security',
  'Settings',
  'Policies',
  'Recordings',
] as const;
export type Tab = (typeof TABS)[number];
export type TabLevel = 'None' | 'ReadOnly' | 'ReadWrite';

export const CAPABILITIES = [
  'ManageDataRetention',
  'DeleteRecordings',
  'DeleteScreenshots',
  'DeleteMessages',
  'ManageGitHubGuard',
  'TolvaneView',
  'TolvaneManagePolicy',
  'TolvaneManageDenylist',
  'TolvaneManageAllowlist',
  'TolvaneManageGitHub',
  'TolvaneManageGoogle',
  'TolvaneManageDlp',
  'TolvaneViewLogs',
  'TolvaneManageSettings',
  'TolvaneOverride',
  'TolvaneViewAnalytics',
] as const;
