// The console frame: sidebar, top bar, banners and the current section's page. The frame's shared
// data comes from the providers around it; the frame owns where the administrator is.
import { Tooltip } from 'radix-ui';
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { ComponentType, ReactElement } from 'react';
import { BackgroundScene } from '../kit/BackgroundScene';
import { BreakToasts } from '../realtime/BreakToasts';
import type { AiPanelProps } from './aiPanel';
import { Banners } from './Banners';
import { LoadProgress } from './LoadProgress';
import { landingSection } from './landing';
import {
  NavigationContext,
  useAttention,
  useCapabilityCheck,
  useEstate,
  useEstateLoad,
  useFrameSession,
  useLiveStatus,
  type Navigation,
} from './hooks';
import { NavDrawer } from './NavDrawer';
import { PageArea, type SectionPages } from './PageArea';
import type { ProfileDialogsProps, ProfileTarget } from './profileMenu';
import { allowedSections, sectionLevel, type SectionId } from './sections';
import { Sidebar } from './Sidebar';
import { TopBar } from './TopBar';
import { useNarrowWindow } from './useNarrowWindow';
import { useSectionAddress } from './useSectionAddress';
import styles from './ConsoleFrame.module.css';

const NO_SECTIONS: readonly SectionId[] = [];

export interface ConsoleFrameProps {
  /** The page of each section. */
  pages: SectionPages;
  /** The account and two-factor dialogs that the profile menu opens. */
  profileDialogs?: ComponentType<ProfileDialogsProps>;
  /** The Orvin AI panel; without it the top bar has no "Orvin AI" button. */
  aiPanel?: ComponentType<AiPanelProps>;
}

export function ConsoleFrame({
  pages,
  profileDialogs: ProfileDialogs,
  aiPanel: AiPanel,
}: ConsoleFrameProps): ReactElement {
  const { role } = useFrameSession();
  const { tabPermissions } = useCapabilityCheck();
  const { tolvaneEnabled } = useAttention();
  // The load's state only: a pushed status re-renders the parts that show rows, not the whole frame.
  const { error: rowsError, refresh } = useEstateLoad();
  const [aiOpen, setAiOpen] = useState(false);
  const closeAi = useCallback(() => setAiOpen(false), []);
  const { liveStatus, breakToasts, dismissBreakToast, reconnect } = useLiveStatus();
  const { section, chooseSection, replaceSection } = useSectionAddress();
  const [searchText, setSearchText] = useState('');
  const [collapsed, setCollapsed] = useState(false);
  const [drawerOpen, setDrawerOpen] = useState(false);
  const narrow = useNarrowWindow();
  const [profileOpen, setProfileOpen] = useState<ProfileTarget | null>(null);
  const [profileChoice, setProfileChoice] = useState(0);
  const chooseProfileEntry = useCallback((target: ProfileTarget): void => {
    setProfileOpen(target);
    setProfileChoice((n) => n + 1);
    setDrawerOpen(false);
  }, []);

  // Widening the window past the drawer's width closes it.
  useEffect(() => {
    if (!narrow) setDrawerOpen(false);
  }, [narrow]);

  const allowed = useMemo(() => allowedSections(role, tabPermissions), [role, tabPermissions]);
  const readOnly = sectionLevel(role, tabPermissions, section) === 'ReadOnly';
  const visible = useMemo(
    () => allowed.filter((id) => id !== 'tolvane' || tolvaneEnabled),
    [allowed, tolvaneEnabled],
  );

  // Keep the administrator on a section they may open, landing on the first one that has a page.
  const landing = useMemo(() => landingSection(allowed, (id) => pages[id] !== null), [allowed, pages]);
  useEffect(() => {
    if (landing !== undefined && !allowed.includes(section)) replaceSection(landing);
  }, [allowed, landing, section, replaceSection]);

  // While the password must change, every call but the change itself is refused: the banner and the
  // profile menu's way to change it are all there is to show.
  const passwordMustChange = rowsError?.code === 'password_change_required';

  const goToSection = useCallback(
    (id: SectionId): void => {
      chooseSection(id);
      setSearchText('');
      setDrawerOpen(false);
    },
    [chooseSection],
  );

  const navigation = useMemo<Navigation>(
    () => ({ section, allowedSections: allowed, goToSection, searchText, setSearchText }),
    [section, allowed, goToSection, searchText],
  );

  const sidebar = (
    <Sidebar
      sections={passwordMustChange ? NO_SECTIONS : visible}
      current={section}
      collapsed={narrow ? false : collapsed}
      onChoose={goToSection}
      onToggleCollapsed={narrow ? undefined : () => setCollapsed((c) => !c)}
      onChooseProfileEntry={chooseProfileEntry}
    />
  );

  return (
    <NavigationContext.Provider value={navigation}>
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
          <div className={styles.main} data-scroll-root="">
            <TopBar
              onOpenMenu={narrow ? () => setDrawerOpen(true) : undefined}
              aiOpen={aiOpen}
              onToggleAi={AiPanel ? () => setAiOpen((open) => !open) : undefined}
            />
            <main className={styles.content}>
              <LoadProgress />
              <Banners
                liveStatus={liveStatus}
                rowsError={rowsError}
                onReconnect={reconnect}
                onRetry={refresh}
              />
              {!passwordMustChange && (
                <PageArea section={section} allowed={allowed} pages={pages} readOnly={readOnly} />
              )}
            </main>
          </div>
          {ProfileDialogs && (
            <ProfileDialogs
              open={profileOpen}
              choice={profileChoice}
              onChoose={chooseProfileEntry}
              onClose={() => setProfileOpen(null)}
            />
          )}
          {AiPanel && aiOpen && <AiPanelWithRows panel={AiPanel} onClose={closeAi} />}
          <BreakToasts toasts={breakToasts} onDismiss={dismissBreakToast} />
        </div>
      </Tooltip.Provider>
    </NavigationContext.Provider>
  );
}

function AiPanelWithRows({
  panel: Panel,
  onClose,
}: {
  panel: ComponentType<AiPanelProps>;
  onClose: () => void;
}): ReactElement {
  const { rows } = useEstate();
  return <Panel rows={rows} onClose={onClose} />;
}
