// The console frame: sidebar, top bar, banners and the current section's page, with the shared
// data every page reads through `useFrame()`.
import { Tooltip } from 'radix-ui';
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import type { OwnAdministratorRecord } from '../service/types';
import { Banners } from './Banners';
import { invalidateCapabilities, resetCapabilities, useCapabilities } from './capabilities';
import { FrameContext, type FrameContextValue } from './FrameContext';
import { useFrameFeeds } from './frameFeeds';
import { FrameOverlays } from './frameSlots';
import type { WorkstationRow } from './frameTypes';
import { NavDrawer } from './NavDrawer';
import { PageArea } from './PageArea';
import { allowedSections, type SectionId } from './sections';
import { BackgroundScene } from './signin/BackgroundScene';
import { Sidebar } from './Sidebar';
import { openStreamWindow } from './streamWindow';
import { useTheme } from './theme';
import { TopBar } from './TopBar';
import { useNarrowWindow } from './useNarrowWindow';
import { useOwnTabPermissions } from './useOwnTabPermissions';
import { useSectionAddress } from './useSectionAddress';
import { useWorkstationList } from './useWorkstationList';
import styles from './ConsoleFrame.module.css';

export interface ConsoleFrameProps {
  me: OwnAdministratorRecord | null;
  role: string | null;
  /** Loads every workstation as rows (all pages). */
  loadRows: () => Promise<WorkstationRow[]>;
  /** Loads the own record when the sign-in did not bring it. */
  loadOwnRecord: () => Promise<OwnAdministratorRecord>;
  onOwnRecordChange: (record: OwnAdministratorRecord) => void;
  onSignOut: () => Promise<void>;
}

export function ConsoleFrame({
  me,
  role,
  loadRows,
  loadOwnRecord,
  onOwnRecordChange,
  onSignOut,
}: ConsoleFrameProps): ReactElement {
  const { section, chooseSection, replaceSection } = useSectionAddress();
  const [searchText, setSearchText] = useState('');
  const [collapsed, setCollapsed] = useState(false);
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [reconnectCounter, setReconnectCounter] = useState(0);
  const narrow = useNarrowWindow();
  const [theme, toggleTheme] = useTheme();
  const tabPermissions = useOwnTabPermissions();
  const capabilities = useCapabilities();
  const workstations = useWorkstationList(loadRows);
  const { reload: reloadWorkstations } = workstations;

  const feeds = useFrameFeeds({
    reconnectCounter,
    updateRows: workstations.updateRows,
    reloadWorkstations,
  });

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

  // Widening the window past the drawer's width closes it.
  useEffect(() => {
    if (!narrow) setDrawerOpen(false);
  }, [narrow]);

  const allowed = useMemo(() => allowedSections(role, tabPermissions), [role, tabPermissions]);
  const visible = useMemo(
    () => allowed.filter((id) => id !== 'tolvane' || feeds.tolvaneEnabled),
    [allowed, feeds.tolvaneEnabled],
  );

  // Keep the administrator on a section they may open (a Read-Only Monitor lands on "employees").
  useEffect(() => {
    const first = allowed[0];
    if (first !== undefined && !allowed.includes(section)) replaceSection(first);
  }, [allowed, section, replaceSection]);

  const goToSection = useCallback(
    (id: SectionId): void => {
      chooseSection(id);
      setSearchText('');
      setDrawerOpen(false);
    },
    [chooseSection],
  );

  const reconnect = useCallback((): void => {
    setReconnectCounter((n) => n + 1);
    void reloadWorkstations();
  }, [reloadWorkstations]);

  const value = useMemo<FrameContextValue>(
    () => ({
      ...feeds,
      role,
      me,
      setOwnRecord: onOwnRecordChange,
      signOut: onSignOut,
      section,
      allowedSections: allowed,
      goToSection,
      searchText,
      setSearchText,
      rows: workstations.rows,
      rowsLoading: workstations.loading,
      rowsError: workstations.error,
      refreshWorkstations: reloadWorkstations,
      updateRows: workstations.updateRows,
      openStreamWindow: (row: WorkstationRow) => openStreamWindow(row),
      reconnectCounter,
      reconnect,
      tabPermissions,
      capabilities,
      invalidateCapabilities,
      theme,
      toggleTheme,
    }),
    [
      feeds,
      role,
      me,
      onOwnRecordChange,
      onSignOut,
      section,
      allowed,
      goToSection,
      searchText,
      workstations.rows,
      workstations.loading,
      workstations.error,
      reloadWorkstations,
      workstations.updateRows,
      reconnectCounter,
      reconnect,
      tabPermissions,
      capabilities,
      theme,
      toggleTheme,
    ],
  );

  const sidebar = (
    <Sidebar
      sections={visible}
      current={section}
      collapsed={narrow ? false : collapsed}
      onChoose={goToSection}
      onToggleCollapsed={narrow ? undefined : () => setCollapsed((c) => !c)}
    />
  );

  return (
    <FrameContext.Provider value={value}>
      <Tooltip.Provider>
        <div className={styles.shell}>
          <BackgroundScene variant="console" idleTimeoutMs={1200} fallbackMs={300} />
          {narrow ? (
            <NavDrawer open={drawerOpen} onOpenChange={setDrawerOpen}>
              {sidebar}
            </NavDrawer>
          ) : (
            <aside className={styles.side}>{sidebar}</aside>
          )}
          <div className={styles.main}>
            <TopBar onOpenMenu={narrow ? () => setDrawerOpen(true) : undefined} />
            <main className={styles.content}>
              <Banners
                liveStatus={feeds.liveStatus}
                rowsError={workstations.error}
                onReconnect={reconnect}
                onRetry={reloadWorkstations}
              />
              <PageArea section={section} allowed={allowed} />
            </main>
          </div>
          <FrameOverlays />
        </div>
      </Tooltip.Provider>
    </FrameContext.Provider>
  );
}
