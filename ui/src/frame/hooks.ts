// The frame's public hooks: what pages inside the console frame read, each from its own context, so
// a change re-renders only the components that read it (a hub push touches the estate readers only).
//
//   const { me, role, setOwnRecord, signOut } = useFrameSession();
//   const { rows, loading, error, refresh, openStreamWindow } = useEstate();
//   const { loading, error, progress, refresh } = useEstateLoad();   // not re-rendered by pushes
//   const { liveStatus, breakState, breakToasts, reconnect } = useLiveStatus();
//   const { lockedWorkstations, maintenance, pendingInstalls, posture, tolvaneEnabled } = useAttention();
//   const { section, goToSection, searchText, setSearchText } = useNavigation();
//   const { capabilities, tabPermissions, invalidateCapabilities } = useCapabilityCheck();

import { createContext, useContext, type Context } from 'react';
import type { BreakStateByWorkstation, BreakToast, LiveStatus } from '../realtime/types';
import type { OwnAdministratorRecord } from '../session/types';
import type { PendingInstall, WorkstationRow } from '../workstations/types';
import type { LoadProgress, RowsUpdate, WorkstationListError } from '../workstations/useWorkstationList';
import type { CapabilityCheck } from './capabilities';
import type { SectionId, TabPermission } from './sections';
import type { LockedWorkstation, MaintenanceWorkstation, SecurityPosture } from './types';

export type { RowsUpdate } from '../workstations/useWorkstationList';

/** Who is signed in. */
export interface FrameSession {
  role: string | null;
  me: OwnAdministratorRecord | null;
  /** The profile menu reports a changed own record here. */
  setOwnRecord: (record: OwnAdministratorRecord) => void;
  signOut: () => Promise<void>;
}

/** The workstation rows, kept across a failed reload. */
export interface Estate {
  rows: readonly WorkstationRow[];
  loading: boolean;
  error: WorkstationListError | null;
  /** How far a running load has come (a large estate takes a while), else null. */
  progress: LoadProgress | null;
  refresh: () => Promise<void>;
  /** A pushed change; it survives a reload that was already on its way. */
  updateRows: (update: RowsUpdate) => void;
  /** The "View" action. */
  openStreamWindow: (row: WorkstationRow) => void;
}

/** How the estate's loading goes: changes with loads only, never with a pushed status. */
export type EstateLoad = Pick<Estate, 'loading' | 'error' | 'progress' | 'refresh'>;

/** The hub connection and the break state it feeds. */
export interface LiveState {
  liveStatus: LiveStatus;
  breakState: BreakStateByWorkstation;
  breakToasts: readonly BreakToast[];
  dismissBreakToast: (id: number) => void;
  /** Changes whenever "Reconnect" asks for a new hub connection. */
  reconnectCounter: number;
  /** "Reconnect": restart the hub and reload the list. */
  reconnect: () => void;
}

/** What the attention polls and the once-per-sign-in loads report. */
export interface Attention {
  lockedWorkstations: readonly LockedWorkstation[];
  maintenance: readonly MaintenanceWorkstation[];
  pendingInstalls: readonly PendingInstall[];
  /** Reads the pending installs again at once (after an approval or a denial). */
  refreshPendingInstalls: () => void;
  /** Null while unknown or after a failed load. */
  posture: SecurityPosture | null;
  tolvaneEnabled: boolean;
}

/** Where the administrator is, and the estate search. */
export interface Navigation {
  section: SectionId;
  allowedSections: readonly SectionId[];
  goToSection: (id: SectionId) => void;
  searchText: string;
  setSearchText: (text: string) => void;
}

/** What the administrator may open and do. */
export interface CapabilityState {
  /** Own tab permissions, or null while unknown and after a failure (the role's defaults apply). */
  tabPermissions: readonly TabPermission[] | null;
  capabilities: CapabilityCheck;
  /** After saving data permissions. */
  invalidateCapabilities: () => void;
}

export const SessionContext = createContext<FrameSession | null>(null);
export const EstateContext = createContext<Estate | null>(null);
export const EstateLoadContext = createContext<EstateLoad | null>(null);
export const LiveContext = createContext<LiveState | null>(null);
export const AttentionContext = createContext<Attention | null>(null);
export const NavigationContext = createContext<Navigation | null>(null);
export const CapabilityContext = createContext<CapabilityState | null>(null);

function useRequired<T>(context: Context<T | null>, name: string): T {
  const value = useContext(context);
  if (!value) throw new Error(`${name}() is only available inside the console frame.`);
  return value;
}

export const useFrameSession = (): FrameSession => useRequired(SessionContext, 'useFrameSession');
export const useEstate = (): Estate => useRequired(EstateContext, 'useEstate');
export const useEstateLoad = (): EstateLoad => useRequired(EstateLoadContext, 'useEstateLoad');
export const useLiveStatus = (): LiveState => useRequired(LiveContext, 'useLiveStatus');
export const useAttention = (): Attention => useRequired(AttentionContext, 'useAttention');
export const useNavigation = (): Navigation => useRequired(NavigationContext, 'useNavigation');
export const useCapabilityCheck = (): CapabilityState => useRequired(CapabilityContext, 'useCapabilityCheck');
