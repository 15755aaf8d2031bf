// The top bar: where you are, the estate search, how the estate is doing, and your own corner.
import { Menu, Moon, Search, ShieldCheck, Sun, X } from 'lucide-react';
import type { ReactElement } from 'react';
import { IconButton } from '../kit/Button';
import { Avatar } from '../kit/Avatar';
import { useEstate, useAttention, useFrameSession, useLiveStatus, useNavigation } from './hooks';
import { estateHealth } from '../workstations/health';
import { Hint } from './Hint';
import { SEARCH_SECTIONS, sectionLabel } from './sections';
import { NotificationsButton } from './notifications/NotificationsButton';
import { useTheme } from './theme';
import styles from './TopBar.module.css';

export interface TopBarProps {
  /** Present in narrow windows: opens the navigation drawer. */
  onOpenMenu?: () => void;
}

export function TopBar({ onOpenMenu }: TopBarProps): ReactElement {
  const { me } = useFrameSession();
  const { rows } = useEstate();
  const { liveStatus } = useLiveStatus();
  const { posture } = useAttention();
  const { section, searchText, setSearchText } = useNavigation();
  const [theme, toggleTheme] = useTheme();
  const health = estateHealth(rows, liveStatus);
  const searchEnabled = SEARCH_SECTIONS.has(section);

  return (
    <header className={styles.bar}>
      {onOpenMenu && (
        <IconButton label="Open navigation menu" icon={<Menu size={20} />} onClick={onOpenMenu} />
      )}
      <h1 className={styles.title}>{sectionLabel(section)}</h1>

      <div className={`${styles.search} ${searchEnabled ? '' : styles.searchDisabled}`}>
        <Search size={15} aria-hidden="true" className={styles.searchIcon} />
        <input
          type="search"
          className={styles.searchInput}
          aria-label="Search VMs or employees"
          placeholder="Search VMs or employees…"
          value={searchText}
          disabled={!searchEnabled}
          onChange={(e) => setSearchText(e.target.value)}
        />
        {searchText !== '' && searchEnabled && (
          <button
            type="button"
            className={styles.clear}
            aria-label="Clear search"
            onClick={() => setSearchText('')}
          >
            <X size={14} />
          </button>
        )}
      </div>

      <div className={styles.right}>
        <span className={`${styles.pill} ${styles[health.tone]}`} data-tone={health.tone}>
          <span className={styles.dot} aria-hidden="true" />
          {health.label}
        </span>
        {posture && (
          <span
            className={`${styles.pill} ${styles.posture} ${
              posture.enforcedCount >= posture.totalCount ? styles.info : styles.warning
            }`}
          >
            <ShieldCheck size={14} aria-hidden="true" />
            {posture.enforcedCount}/{posture.totalCount} controls enforced
          </span>
        )}
        <Hint text={theme === 'dark' ? 'Switch to light mode' : 'Switch to dark mode'}>
          <IconButton
            label="Toggle colour theme"
            title=""
            icon={theme === 'dark' ? <Sun size={18} /> : <Moon size={18} />}
            onClick={() => toggleTheme()}
          />
        </Hint>
        <NotificationsButton />
        <Avatar name={me?.displayName} url={me?.avatarUrl} />
      </div>
    </header>
  );
}
