// Which page each console section shows.
//
// To plug a page in, replace its `null` by one line:
//   vms: lazySectionPage(() => import('../workstations/VirtualMachinesPage'), 'VirtualMachinesPage'),
// The page is a component without props; it reads the frame's shared data with `useFrame()`.
// Pages load on first visit and are rebuilt on every section change, so they keep no state across
// visits. A section left at `null` shows the "coming soon" panel with its label.

import { lazy } from 'react';
import type { ComponentType, LazyExoticComponent } from 'react';
import type { SectionId } from './sections';

export type SectionPage = LazyExoticComponent<ComponentType> | null;

/** A page component loaded on first use from the module's named export `name`. */
export function lazySectionPage<K extends string>(
  load: () => Promise<Record<K, ComponentType>>,
  name: K,
): SectionPage {
  return lazy(() => load().then((module) => ({ default: module[name] })));
}

export const SECTION_PAGES: Readonly<Record<SectionId, SectionPage>> = {
  dashboard: lazySectionPage(() => import('./dashboard/DashboardPage'), 'DashboardPage'),
  live: null,
  vms: lazySectionPage(() => import('../workstations/VirtualMachinesPage'), 'VirtualMachinesPage'),
  employees: null,
  messages: null,
  recordings: null,
  screenshots: null,
  security: null,
  logs: lazySectionPage(() => import('../security/ActivityAuditPage'), 'ActivityAuditPage'),
  analytics: null,
  admins: null,
  policies: null,
  tolvane: null,
  settings: null,
};
