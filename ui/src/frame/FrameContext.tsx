// The console frame's shared data, for every page inside the frame.
//
//   const frame = useFrame();
//   frame.rows                      workstation rows (kept across a failed reload)
//   frame.rowsLoading, frame.rowsError ({ message, code } | null)
//   frame.refreshWorkstations()     reload the list (workstation and employee pages)
//   frame.openStreamWindow(row)     the "View" action
//   frame.searchText                estate search text (dashboard, vms, employees)
//   frame.me, frame.role, frame.setOwnRecord(record)   own record; the profile menu reports changes
//   frame.tabPermissions            own tab permissions, or null while unknown / after a failure
//   frame.capabilities.has('DeleteRecordings'), frame.capabilities.loaded
//   frame.invalidateCapabilities()  after saving data permissions
//   frame.liveStatus, frame.breakState, frame.breakToasts, frame.dismissBreakToast(id)
//   frame.reconnectCounter, frame.reconnect()   "Reconnect": restart the hub and reload the list
//   frame.lockedWorkstations, frame.maintenance, frame.pendingInstalls, frame.posture, frame.tolvaneEnabled
//   frame.updateRows(fn)            apply a change to the latest rows (hub status events)
//   frame.theme, frame.toggleTheme()
//   frame.signOut()
//
// The live pieces (hub, breaks, polls, posture, filter status) come from `useFrameFeeds` in
// frameFeeds.ts; the frame only carries them.

import { createContext, useContext } from 'react';
import type { OwnAdministratorRecord } from '../service/types';
import type { CapabilityCheck } from './capabilities';
import type { FrameFeeds } from './frameFeeds';
import type { SectionId, TabPermission } from './sections';
import type { WorkstationRow } from './frameTypes';
import type { Theme } from './theme';

export interface WorkstationListError {
  message: string;
  /** The service's error code (for example "password_change_required"), or null. */
  code: string | null;
}

export interface FrameContextValue extends FrameFeeds {
  // Who is signed in
  role: string | null;
  me: OwnAdministratorRecord | null;
  setOwnRecord: (record: OwnAdministratorRecord) => void;
  signOut: () => Promise<void>;

  // Where they are
  section: SectionId;
  allowedSections: readonly SectionId[];
  goToSection: (id: SectionId) => void;
  searchText: string;
  setSearchText: (text: string) => void;

  // The estate
  rows: readonly WorkstationRow[];
  rowsLoading: boolean;
  rowsError: WorkstationListError | null;
  refreshWorkstations: () => Promise<void>;
  updateRows: (update: (rows: readonly WorkstationRow[]) => readonly WorkstationRow[]) => void;
  openStreamWindow: (row: WorkstationRow) => void;

  // The hub connection
  reconnectCounter: number;
  reconnect: () => void;

  // Access
  tabPermissions: readonly TabPermission[] | null;
  capabilities: CapabilityCheck;
  invalidateCapabilities: () => void;

  // Looks
  theme: Theme;
  toggleTheme: () => Theme;
}

export const FrameContext = createContext<FrameContextValue | null>(null);

export function useFrame(): FrameContextValue {
  const value = useContext(FrameContext);
  if (!value) throw new Error('useFrame() is only available inside the console frame.');
  return value;
}
