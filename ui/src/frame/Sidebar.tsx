// The sidebar: the product, one entry per visible section, and the profile menu.
import { ChevronLeft, ChevronRight } from 'lucide-react';
import type { ReactElement } from 'react';
import { Hint } from './Hint';
import { Logo } from '../kit/Logo';
import { SECTION_ICONS } from './sectionIcons';
import { sectionLabel, type SectionId } from './sections';
import { ProfileMenu } from './ProfileMenu';
import type { ProfileTarget } from './profileMenu';
import styles from './Sidebar.module.css';

export interface SidebarProps {
  sections: readonly SectionId[];
  current: SectionId;
  collapsed: boolean;
  onChoose: (id: SectionId) => void;
  /** Absent in the narrow-window drawer, which never collapses. */
  onToggleCollapsed?: () => void;
  onChooseProfileEntry: (target: ProfileTarget) => void;
}

export function Sidebar({
  sections,
  current,
  collapsed,
  onChoose,
  onToggleCollapsed,
  onChooseProfileEntry,
}: SidebarProps): ReactElement {
  return (
    <div className={`${styles.sidebar} ${collapsed ? styles.collapsed : ''}`}>
      <div className={styles.brand}>
        <Logo size={34} />
        {!collapsed && (
          <div className={styles.brandText}>
            <span className={styles.name}>Orvalis</span>
            <span className={styles.tagline}>
              WORK VISIBLE. <span className={styles.taglineLine}>TEAMS STRONGER.</span>
            </span>
          </div>
        )}
      </div>
      {onToggleCollapsed && (
        <button
          type="button"
          className={styles.toggle}
          onClick={onToggleCollapsed}
          aria-label={collapsed ? 'Expand sidebar' : 'Collapse sidebar'}
          aria-expanded={!collapsed}
        >
          {collapsed ? <ChevronRight size={14} /> : <ChevronLeft size={14} />}
        </button>
      )}
      <nav className={styles.nav} aria-label="Sections">
        <ul className={styles.list}>
          {sections.map((id) => {
            const Icon = SECTION_ICONS[id];
            const label = sectionLabel(id);
            const active = id === current;
            return (
              <li key={id}>
                <Hint text={label} side="right" disabled={!collapsed}>
                  <button
                    type="button"
                    className={`${styles.entry} ${active ? styles.active : ''}`}
                    aria-current={active ? 'page' : undefined}
                    aria-label={collapsed ? label : undefined}
                    onClick={() => onChoose(id)}
                  >
                    <Icon size={18} aria-hidden="true" className={styles.entryIcon} />
                    {!collapsed && <span className={styles.entryLabel}>{label}</span>}
                  </button>
                </Hint>
              </li>
            );
          })}
        </ul>
      </nav>
      <div className={styles.footer}>
        <ProfileMenu collapsed={collapsed} onChoose={onChooseProfileEntry} />
      </div>
    </div>
  );
}
