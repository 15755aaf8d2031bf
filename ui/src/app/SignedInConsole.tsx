// The signed-in console: the frame's shared data (session, estate rows, live feeds, attention polls,
// capability check), each in its own provider, around the frame shell and its section pages.
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { invalidateCapabilities, resetCapabilities, useCapabilities } from '../frame/capabilities';
import { ProfileDialogs } from '../admin/ProfileDialogs';
import { OrvinPanel } from '../insights/OrvinPanel';
import { ConsoleFrame } from '../frame/ConsoleFrame';
import {
  AttentionContext,
  CapabilityContext,
  EstateContext,
  EstateLoadContext,
  LiveContext,
  SessionContext,
  type Attention,
  type CapabilityState,
  type Estate,
  type EstateLoad,
  type FrameSession,
  type LiveState,
} from '../frame/hooks';
import { openStreamWindow } from '../frame/streamWindow';
import { useOwnTabPermissions } from '../frame/useOwnTabPermissions';
import type { OwnAdministratorRecord } from '../session/types';
import type { WorkstationRow } from '../workstations/types';
import { useWorkstationList, type LoadRows } from '../workstations/useWorkstationList';
import { useFrameFeeds } from './frameFeeds';
import { SECTION_PAGES } from './sectionPages';
import { DRAWER_PANELS, EMPLOYEE_GUARD_PANEL } from './drawerPanels';
import { SETTINGS_CARDS } from './settingsCards';
import { DrawerPanelsContext } from '../vms/drawerPanels';
import { EmployeeGuardPanelContext } from '../employees/guardPanelSlot';
import { useArchiveSyncWhileSignedIn } from '../archive/useArchiveSync';
import { TOLVANE_EVENT_LIST } from './logsPanels';
import { TolvaneEventsContext } from '../security/logsPanels';
import { SettingsCardsContext } from '../settings/settingsCards';

// One function for every render: the rows' memoised cells keep their "View" handler across pushes.
const openRowStream = (row: WorkstationRow): void => openStreamWindow(row);

export interface SignedInConsoleProps {
  me: OwnAdministratorRecord | null;
  role: string | null;
  /** Loads every workstation as rows (all pages). */
  loadRows: LoadRows;
  /** Loads the own record when the sign-in did not bring it. */
  loadOwnRecord: () => Promise<OwnAdministratorRecord>;
  onOwnRecordChange: (record: OwnAdministratorRecord) => void;
  onSignOut: () => Promise<void>;
}

export function SignedInConsole({
  me,
  role,
  loadRows,
  loadOwnRecord,
  onOwnRecordChange,
  onSignOut,
}: SignedInConsoleProps): ReactElement {
  const [reconnectCounter, setReconnectCounter] = useState(0);
  const tabPermissions = useOwnTabPermissions();
  const capabilities = useCapabilities();
  const workstations = useWorkstationList(loadRows);
  const { reload: reloadWorkstations, updateRows } = workstations;
  const feeds = useFrameFeeds({ reconnectCounter, updateRows, reloadWorkstations });
  // In the desktop app the archive sync saves media while an administrator is signed in.
  useArchiveSyncWhileSignedIn();

  // Loaded once on entering the frame; the capability set belongs to this sign-in only.
  useEffect(() => {
    void reloadWorkstations();
    return () => resetCapabilities();
  }, [reloadWorkstations]);

  useEffect(() => {
    if (me) return;
    let active = true;
    loadOwnRecord().then(
      (record) => {
        if (active) onOwnRecordChange(record);
      },
      () => {
        /* the avatar shows "?" and the pages that need the record load it themselves */
      },
    );
    return () => {
      active = false;
    };
  }, [me, loadOwnRecord, onOwnRecordChange]);

  const reconnect = useCallback((): void => {
    setReconnectCounter((n) => n + 1);
    void reloadWorkstations();
  }, [reloadWorkstations]);

  const session = useMemo<FrameSession>(
    () => ({ role, me, setOwnRecord: onOwnRecordChange, signOut: onSignOut }),
    [role, me, onOwnRecordChange, onSignOut],
  );
  const estate = useMemo<Estate>(
    () => ({
      rows: workstations.rows,
      loading: workstations.loading,
      error: workstations.error,
      progress: workstations.progress,
      refresh: reloadWorkstations,
      updateRows,
      openStreamWindow: openRowStream,
    }),
    [
      workstations.rows,
      workstations.loading,
      workstations.error,
      workstations.progress,
      reloadWorkstations,
      updateRows,
    ],
  );
  const estateLoad = useMemo<EstateLoad>(
    () => ({
      loading: workstations.loading,
      error: workstations.error,
      progress: workstations.progress,
      refresh: reloadWorkstations,
    }),
    [workstations.loading, workstations.error, workstations.progress, reloadWorkstations],
  );
  const { liveStatus, breakState, breakToasts, dismissBreakToast } = feeds;
  const live = useMemo<LiveState>(
    () => ({ liveStatus, breakState, breakToasts, dismissBreakToast, reconnectCounter, reconnect }),
    [liveStatus, breakState, breakToasts, dismissBreakToast, reconnectCounter, reconnect],
  );
  const {
    lockedWorkstations,
    maintenance,
    pendingInstalls,
    refreshPendingInstalls,
    posture,
    tolvaneEnabled,
  } = feeds;
  const attention = useMemo<Attention>(
    () => ({
      lockedWorkstations,
      maintenance,
      pendingInstalls,
      refreshPendingInstalls,
      posture,
      tolvaneEnabled,
    }),
    [lockedWorkstations, maintenance, pendingInstalls, refreshPendingInstalls, posture, tolvaneEnabled],
  );
  const access = useMemo<CapabilityState>(
    () => ({ tabPermissions, capabilities, invalidateCapabilities }),
    [tabPermissions, capabilities],
  );

  return (
    <SessionContext.Provider value={session}>
      <CapabilityContext.Provider value={access}>
        <EstateContext.Provider value={estate}>
          <EstateLoadContext.Provider value={estateLoad}>
            <LiveContext.Provider value={live}>
              <AttentionContext.Provider value={attention}>
                <DrawerPanelsContext.Provider value={DRAWER_PANELS}>
                  <TolvaneEventsContext.Provider value={TOLVANE_EVENT_LIST}>
                    <SettingsCardsContext.Provider value={SETTINGS_CARDS}>
                      <EmployeeGuardPanelContext.Provider value={EMPLOYEE_GUARD_PANEL}>
                        <ConsoleFrame
                          pages={SECTION_PAGES}
                          profileDialogs={ProfileDialogs}
                          aiPanel={OrvinPanel}
                        />
                      </EmployeeGuardPanelContext.Provider>
                    </SettingsCardsContext.Provider>
                  </TolvaneEventsContext.Provider>
                </DrawerPanelsContext.Provider>
              </AttentionContext.Provider>
            </LiveContext.Provider>
          </EstateLoadContext.Provider>
        </EstateContext.Provider>
      </CapabilityContext.Provider>
    </SessionContext.Provider>
  );
}
