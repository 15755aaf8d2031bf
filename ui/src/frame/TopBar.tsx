// The top bar: where you are, the estate search, how the estate is doing, and your own corner.
// It fits any width from a phone-sized window up: as the bar narrows, the search folds into an icon,
// the pills shorten to their dot and count, and the posture and the theme toggle move into a menu.
import { DropdownMenu } from 'radix-ui';
import { Menu, Moon, MoreHorizontal, Search, ShieldCheck, Sparkles, Sun, X } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { IconButton } from '../kit/Button';
import { Avatar } from '../kit/Avatar';
import {
  useEstate,
  useEstateLoad,
  useAttention,
  useFrameSession,
  useLiveStatus,
  useNavigation,
} from './hooks';
import { estateHealth } from '../workstations/health';
import { Hint } from './Hint';
import { SEARCH_SECTIONS, sectionLabel } from './sections';
import { NotificationsButton } from './notifications/NotificationsButton';
import { useTheme } from './theme';
import { useTopBarFit } from './topBarFit';
import styles from './TopBar.module.css';

export interface TopBarProps {
  /** Present in narrow windows: opens the navigation drawer. */
  onOpenMenu?: () => void;
  /** Present when the Orvin AI panel is supplied: opens and closes it. */
  onToggleAi?: () => void;
  aiOpen?: boolean;
}

export function TopBar({ onOpenMenu, onToggleAi, aiOpen = false }: TopBarProps): ReactElement {
  const { me } = useFrameSession();
  const { error: rowsError } = useEstateLoad();
  const { posture } = useAttention();
  const { section, searchText, setSearchText } = useNavigation();
  const [theme, toggleTheme] = useTheme();
  const barRef = useRef<HTMLElement>(null);
  const fit = useTopBarFit(barRef);
  const [searchOpen, setSearchOpen] = useState(false);
  const [typed, changeSearch] = useLocalSearch(searchText, setSearchText);
  const searchEnabled = SEARCH_SECTIONS.has(section);
  const short = fit !== 'full';
  // A refused list says nothing about the estate: no verdict rather than "No VMs enrolled".
  const refused = rowsError?.status === 403;
  const folded = short && !searchOpen;

  // A section without the search, or room for the whole field, needs no unfolded search.
  useEffect(() => {
    if (!searchEnabled || !short) setSearchOpen(false);
  }, [searchEnabled, short]);

  const postureText = posture ? `${posture.enforcedCount}/${posture.totalCount} controls enforced` : '';
  const postureTone = posture && posture.enforcedCount >= posture.totalCount ? styles.info : styles.warning;
  const themeHint = theme === 'dark' ? 'Switch to light mode' : 'Switch to dark mode';

  return (
    <header className={`${styles.bar} ${short ? styles.short : ''}`} ref={barRef} data-fit={fit}>
      {onOpenMenu && (
        <IconButton label="Open navigation menu" icon={<Menu size={20} />} onClick={onOpenMenu} />
      )}
      <h1 className={styles.title}>{sectionLabel(section)}</h1>

      {folded ? (
        <span className={styles.searchToggle} data-active={searchText !== '' || undefined}>
          <IconButton
            label="Search VMs or employees"
            icon={<Search size={18} />}
            disabled={!searchEnabled}
            onClick={() => setSearchOpen(true)}
          />
        </span>
      ) : (
        <div
          className={`${styles.search} ${searchEnabled ? '' : styles.searchDisabled} ${
            short ? styles.searchOver : ''
          }`}
        >
          <Search size={15} aria-hidden="true" className={styles.searchIcon} />
          <input
            type="search"
            className={styles.searchInput}
            aria-label="Search VMs or employees"
            placeholder="Search VMs or employees…"
            value={typed}
            disabled={!searchEnabled}
            autoFocus={short}
            onChange={(e) => changeSearch(e.target.value)}
            onKeyDown={(e) => {
              if (short && e.key === 'Escape') setSearchOpen(false);
            }}
          />
          {typed !== '' && searchEnabled && (
            <button
              type="button"
              className={styles.clear}
              aria-label="Clear search"
              onClick={() => changeSearch('')}
            >
              <X size={14} />
            </button>
          )}
          {short && (
            <button
              type="button"
              className={styles.fold}
              aria-label="Close search"
              onClick={() => setSearchOpen(false)}
            >
              Done
            </button>
          )}
        </div>
      )}

      <div className={styles.right}>
        <HealthPill short={short} refused={refused} />
        {posture && fit !== 'tight' && (
          <span
            className={`${styles.pill} ${styles.posture} ${postureTone}`}
            title={short ? postureText : undefined}
          >
            <ShieldCheck size={14} aria-hidden="true" />
            {short ? (
              <>
                <span aria-hidden="true">
                  {posture.enforcedCount}/{posture.totalCount}
                </span>
                <span className="ov-visually-hidden">{postureText}</span>
              </>
            ) : (
              postureText
            )}
          </span>
        )}
        {fit !== 'tight' && (
          <Hint text={themeHint}>
            <IconButton
              label="Toggle colour theme"
              title=""
              icon={theme === 'dark' ? <Sun size={18} /> : <Moon size={18} />}
              onClick={() => toggleTheme()}
            />
          </Hint>
        )}
        <NotificationsButton />
        {onToggleAi && (
          <button
            type="button"
            className={styles.aiButton}
            aria-pressed={aiOpen}
            aria-label={short ? 'Orvin AI' : undefined}
            title={short ? 'Orvin AI' : undefined}
            onClick={onToggleAi}
          >
            <Sparkles size={16} aria-hidden="true" />
            {!short && 'Orvin AI'}
          </button>
        )}
        {/* Not modal: a modal menu hides the page from assistive technology while its controls stay
            focusable. */}
        {fit === 'tight' && (
          <DropdownMenu.Root modal={false}>
            <DropdownMenu.Trigger asChild>
              <IconButton label="More" icon={<MoreHorizontal size={18} />} />
            </DropdownMenu.Trigger>
            <DropdownMenu.Portal>
              <DropdownMenu.Content align="end" sideOffset={8} collisionPadding={8} className={styles.menu}>
                {posture && (
                  <DropdownMenu.Label className={`${styles.menuNote} ${postureTone}`}>
                    <ShieldCheck size={14} aria-hidden="true" />
                    {postureText}
                  </DropdownMenu.Label>
                )}
                <DropdownMenu.Item className={styles.menuItem} onSelect={() => toggleTheme()}>
                  {theme === 'dark' ? (
                    <Sun size={16} aria-hidden="true" />
                  ) : (
                    <Moon size={16} aria-hidden="true" />
                  )}
                  {themeHint}
                </DropdownMenu.Item>
              </DropdownMenu.Content>
            </DropdownMenu.Portal>
          </DropdownMenu.Root>
        )}
        <Avatar name={me?.displayName} url={me?.avatarUrl} size={32} />
      </div>
    </header>
  );
}

/** The estate's verdict: the one part of the bar that follows every pushed status. */
function HealthPill({ short, refused }: { short: boolean; refused: boolean }): ReactElement | null {
  const { rows } = useEstate();
  const { liveStatus } = useLiveStatus();
  const health = useMemo(() => estateHealth(rows, liveStatus), [rows, liveStatus]);
  if (refused && rows.length === 0) return null;
  return (
    <span
      className={`${styles.pill} ${styles[health.tone]}`}
      data-tone={health.tone}
      title={short ? health.label : undefined}
    >
      <span className={styles.dot} aria-hidden="true" />
      {short ? (
        <>
          {health.count !== null && <span aria-hidden="true">{health.count}</span>}
          <span className="ov-visually-hidden">{health.label}</span>
        </>
      ) : (
        health.label
      )}
    </span>
  );
}

/**
 * The field's own text, and the frame's search text that the pages filter by, set in the same render:
 * the pages filter cheaply (search texts kept beside the list, a longer term narrowing the last result,
 * only the rows on screen drawn), and a transition left the filtered rows to land well after the key.
 * When the frame changes it by itself (a new section clears it) the field follows.
 */
function useLocalSearch(shared: string, setShared: (text: string) => void): [string, (text: string) => void] {
  const [typed, setTyped] = useState(shared);
  const sent = useRef(shared);
  const inFlight = useRef(new Set<string>());
  useEffect(() => {
    if (shared === sent.current) {
      inFlight.current.clear();
      return;
    }
    // A value this field sent, landing on its way to the newest one.
    if (inFlight.current.has(shared)) return;
    inFlight.current.clear();
    sent.current = shared;
    setTyped(shared);
  }, [shared]);
  const change = (text: string): void => {
    setTyped(text);
    sent.current = text;
    inFlight.current.add(text);
    setShared(text);
  };
  return [typed, change];
}
