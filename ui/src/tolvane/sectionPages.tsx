// Which page each Tolvane section shows. A section left at null would show "coming soon".
import type { ComponentType } from 'react';
import { ActivityPage } from './ActivityPage';
import { CategoriesPage } from './CategoriesPage';
import { FileTransferPage } from './FileTransferPage';
import { GitHubPage } from './GitHubPage';
import { GoogleWorkspacePage } from './GoogleWorkspacePage';
import { ListPage } from './ListPage';
import { PoliciesPage } from './PoliciesPage';
import type { SectionId } from './sections';
import { ServicesPage } from './ServicesPage';
import { SettingsPage } from './SettingsPage';

export interface TolvanePageProps {
  /** Whether the administrator holds TolvaneManageSettings (the Settings page is told). */
  canManageSettings: boolean;
}

export const TOLVANE_PAGES: Readonly<Record<SectionId, ComponentType<TolvanePageProps> | null>> = {
  services: ServicesPage,
  categories: CategoriesPage,
  denylist: () => <ListPage kind="deny" />,
  allowlist: () => <ListPage kind="allow" />,
  'google-workspace': GoogleWorkspacePage,
  'file-transfer': FileTransferPage,
  github: GitHubPage,
  policies: PoliciesPage,
  activity: ActivityPage,
  settings: ({ canManageSettings }) => <SettingsPage canManage={canManageSettings} />,
};
