// The employee's workspace after sign-in: sidebar with six tabs, top bar with the search palette and
// the status bell, and the current tab's page.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { ReactElement } from 'react';
import {
  ArrowRight,
  CalendarDays,
  LayoutDashboard,
  LineChart,
  LogOut,
  Menu,
  MessagesSquare,
  ShieldCheck,
  UserRound,
} from 'lucide-react';
import { BackgroundScene } from '../kit/BackgroundScene';
import { Logo } from '../kit/Logo';
import type { EmployeeProfile } from '../session/types';
import { BreakCard } from './BreakCard';
import { ConsentPanel } from './ConsentPanel';
import { PortalMessages } from './PortalMessages';
import { ProductivityCard, ProductivityDetail } from './Productivity';
import { PasswordCard, ProfileFormCard, ProfileSummaryCard } from './ProfilePanels';
import { SearchPalette } from './SearchPalette';
import { StatusBell } from './StatusBell';
import { WorkCalendar } from './WorkCalendar';
import { WorkspaceAvatar } from './WorkspaceAvatar';
import { TABS, tabLabel, type FocusField, type TabId } from './search';
import { useBreakState } from './useBreakState';
import { useUnreadCount } from './useUnreadCount';
import styles from './Workspace.module.css';

export interface EmployeeWorkspaceProps {
  profile: EmployeeProfile;
  onProfileChange: (profile: EmployeeProfile) => void;
  onSignOut: () => void;
}

const TAB_ICONS: Record<TabId, typeof LayoutDashboard> = {
  overview: LayoutDashboard,
  activity: LineChart,
  messages: MessagesSquare,
  schedule: CalendarDays,
  consent: ShieldCheck,
  profile: UserRound,
};

export const FOCUS_DELAY_MS = 380;

function useDrawerWidth(): boolean {
  const query = '(max-width: 719px)';
  const [narrow, setNarrow] = useState(
    () => typeof window.matchMedia === 'function' && window.matchMedia(query).matches,
  );
  useEffect(() => {
    if (typeof window.matchMedia !== 'function') return undefined;
    const m = window.matchMedia(query);
    const on = (): void => setNarrow(m.matches);
    m.addEventListener('change', on);
    return () => m.removeEventListener('change', on);
  }, []);
  return narrow;
}

function Words(): ReactElement {
  return (
    <p className={styles.words} aria-hidden="true">
      Focus · Balance · Growth
    </p>
  );
}

export function EmployeeWorkspace({
  profile,
  onProfileChange,
  onSignOut,
}: EmployeeWorkspaceProps): ReactElement {
  const [tab, setTab] = useState<TabId>('overview');
  const [drawerOpen, setDrawerOpen] = useState(false);
  const narrow = useDrawerWidth();
  const unread = useUnreadCount(tab !== 'messages', onSignOut);
  const breaks = useBreakState();
  const main = useRef<HTMLDivElement>(null);
  const firstNav = useRef<HTMLButtonElement>(null);
  const fields = {
    composer: useRef<HTMLTextAreaElement>(null),
    currentPassword: useRef<HTMLInputElement>(null),
    name: useRef<HTMLInputElement>(null),
  };
  const focusTimer = useRef<number | undefined>(undefined);

  const go = useCallback((next: TabId, focus: FocusField | null = null): void => {
    setTab(next);
    setDrawerOpen(false);
    main.current?.scrollTo?.({ top: 0 });
    window.clearTimeout(focusTimer.current);
    if (focus) {
      focusTimer.current = window.setTimeout(() => {
        const el = fields[focus].current;
        el?.scrollIntoView?.({ block: 'center', behavior: 'smooth' });
        el?.focus();
      }, FOCUS_DELAY_MS);
    }
    // The refs are stable for the workspace's life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => () => window.clearTimeout(focusTimer.current), []);

  useEffect(() => {
    if (!drawerOpen) return undefined;
    firstNav.current?.focus();
    const onKey = (e: KeyboardEvent): void => {
      if (e.key === 'Escape') setDrawerOpen(false);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [drawerOpen]);

  const firstName = (profile.displayName || '').trim().split(/\s+/)[0] ?? '';
  const heading = tab === 'overview' ? `Hi, ${firstName} 👋` : tabLabel(tab);
  const today = new Date().toLocaleDateString(undefined, { weekday: 'long', month: 'long', day: 'numeric' });
  const quote =
    tab === 'consent'
      ? 'Trust creates freedom to do great work together.'
      : 'Small consistent steps build extraordinary results.';
  const running = breaks.onBreak ? breaks.active : null;

  const sidebar = (
    <nav
      className={`${styles.sidebar} ${narrow ? styles.drawer : ''} ${narrow && drawerOpen ? styles.drawerOpen : ''}`}
      aria-label="Workspace"
      hidden={narrow && !drawerOpen}
    >
      <div className={styles.brand}>
        <Logo size={34} />
        <span className={styles.brandText}>
          <span className={styles.brandName}>Orvalis</span>
          <span className={styles.tagline}>Work Visible. Teams Stronger.</span>
        </span>
      </div>
      <div className={styles.me}>
        <WorkspaceAvatar name={profile.displayName} url={profile.avatarUrl} size={40} presence />
        <span className={styles.meText}>
          <span className={styles.strong}>{profile.displayName}</span>
          <span className={styles.muted}>{profile.jobTitle || 'Employee'}</span>
        </span>
      </div>
      <ul className={styles.nav}>
        {TABS.map((t, i) => {
          const Icon = TAB_ICONS[t.id];
          const badge = t.id === 'messages' && unread > 0;
          return (
            <li key={t.id}>
              <button
                ref={i === 0 ? firstNav : undefined}
                type="button"
                className={tab === t.id ? styles.navCurrent : styles.navItem}
                aria-current={tab === t.id ? 'page' : undefined}
                title={badge ? `${t.label} (${unread} unread)` : t.label}
                onClick={() => go(t.id)}
              >
                <Icon size={18} aria-hidden="true" />
                <span className={styles.navLabel}>{t.label}</span>
                {badge && (
                  <span className={styles.navBadge} aria-label={`${unread} unread`}>
                    {unread > 99 ? '99+' : unread}
                  </span>
                )}
              </button>
            </li>
          );
        })}
      </ul>
      <div className={styles.promo}>
        <p className={styles.strong}>A more productive you with Orvalis</p>
        <p className={styles.muted}>Work smarter. Together.</p>
        <button
          type="button"
          className={styles.promoButton}
          aria-label="See my activity"
          onClick={() => go('activity')}
        >
          <ArrowRight size={16} aria-hidden="true" />
        </button>
      </div>
      <button type="button" className={styles.signOut} onClick={onSignOut}>
        <LogOut size={18} aria-hidden="true" />
        <span className={styles.navLabel}>Sign Out</span>
      </button>
    </nav>
  );

  return (
    <div className={styles.shell}>
      <BackgroundScene variant="console" />
      {narrow && drawerOpen && (
        <div className={styles.backdrop} onClick={() => setDrawerOpen(false)} aria-hidden="true" />
      )}
      {sidebar}
      <div className={styles.main} ref={main}>
        <div className={styles.topBar}>
          {narrow && (
            <button
              type="button"
              className={styles.menuButton}
              aria-label="Open navigation"
              aria-expanded={drawerOpen}
              onClick={() => setDrawerOpen(true)}
            >
              <Menu size={18} aria-hidden="true" />
            </button>
          )}
          <SearchPalette onChoose={(e) => go(e.tab, e.focus)} />
          <StatusBell unread={unread} running={running} onGo={(t) => go(t)} />
          <p className={styles.note}>
            <span className={styles.strong}>Keep going!</span>{' '}
            <span className={styles.muted}>Great things happen with focused work.</span>
          </p>
        </div>
        <header className={styles.header}>
          <div>
            <h1 className={styles.title}>{heading}</h1>
            <p className={styles.muted}>{today}</p>
          </div>
          <p className={styles.headerQuote}>{quote}</p>
        </header>
        <main className={styles.page} key={tab}>
          {tab === 'overview' && (
            <div className={styles.gridOverview}>
              <ProfileSummaryCard profile={profile} onEdit={() => go('profile', 'name')} />
              <ProductivityCard onOpenActivity={() => go('activity')} />
              <BreakCard state={breaks} />
              <WorkCalendar small />
              <Words />
            </div>
          )}
          {tab === 'activity' && (
            <div className={styles.gridTwo}>
              <ProductivityDetail />
              <div className={styles.column}>
                <WorkCalendar />
                <Words />
              </div>
            </div>
          )}
          {tab === 'messages' && <PortalMessages ref={fields.composer} onSessionEnded={onSignOut} />}
          {tab === 'schedule' && (
            <div className={styles.gridTwo}>
              <div className={styles.column}>
                <WorkCalendar />
                <Words />
              </div>
              <BreakCard state={breaks} />
            </div>
          )}
          {tab === 'consent' && <ConsentPanel profile={profile} onProfileChange={onProfileChange} />}
          {tab === 'profile' && (
            <div className={styles.gridTwo}>
              <ProfileFormCard profile={profile} onProfileChange={onProfileChange} nameRef={fields.name} />
              <div className={styles.column}>
                <PasswordCard onProfileChange={onProfileChange} currentRef={fields.currentPassword} />
                <Words />
              </div>
            </div>
          )}
        </main>
      </div>
    </div>
  );
}
