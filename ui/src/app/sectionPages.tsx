// Which page each console section shows. A page is a component without props that reads the frame's
// shared data through the frame's hooks. Pages load on first visit and are rebuilt on every section
// change, so they keep no state across visits. A section left at `null` shows the "coming soon" panel.

import { lazy } from 'react';
import type { ComponentType } from 'react';
import type { SectionPage, SectionPages } from '../frame/PageArea';

/** A page component loaded on first use from the module's named export `name`. */
export function lazySectionPage<K extends string>(
  load: () => Promise<Record<K, ComponentType>>,
  name: K,
): SectionPage {
  return lazy(() => load().then((module) => ({ default: module[name] })));
}

export const SECTION_PAGES: SectionPages = {
  dashboard: lazySectionPage(() => import('../dashboard/DashboardPage'), 'DashboardPage'),
  live: lazySectionPage(() => import('../live/LivePage'), 'LivePage'),
  vms: lazySectionPage(() => import('../vms/VirtualMachinesPage'), 'VirtualMachinesPage'),
  employees: lazySectionPage(() => import('../employees/EmployeesPage'), 'EmployeesPage'),
  messages: lazySectionPage(() => import('../messages/MessagesPage'), 'MessagesPage'),
  recordings: lazySectionPage(() => import('../media/MediaArchivePage'), 'ScreenRecordingsPage'),
  screenshots: lazySectionPage(() => import('../media/MediaArchivePage'), 'ScreenshotsPage'),
  security: lazySectionPage(() => import('../security/SecurityCenterPage'), 'SecurityCenterPage'),
  logs: lazySectionPage(() => import('../security/ActivityAuditPage'), 'ActivityAuditPage'),
  analytics: lazySectionPage(() => import('../insights/AnalyticsPage'), 'AnalyticsPage'),
  admins: lazySectionPage(() => import('../admin/AdministratorsPage'), 'AdministratorsPage'),
  policies: lazySectionPage(() => import('../policies/MonitoringPoliciesPage'), 'MonitoringPoliciesPage'),
  tolvane: lazySectionPage(() => import('../tolvane/TolvaneSection'), 'TolvaneSection'),
  settings: lazySectionPage(() => import('../settings/SettingsPage'), 'SettingsPage'),
};
