// The bottom of the sidebar: who is signed in, their account pages and two-factor dialog, and the way out.
import {
  ChevronUp,
  FileClock,
  KeyRound,
  LogOut,
  ShieldCheck,
  Smartphone,
  UserCog,
  UserRound,
} from 'lucide-react';
import type { ReactElement } from 'react';
import { DropdownMenu } from 'radix-ui';
import { Avatar } from '../kit/Avatar';
import { Hint } from './Hint';
import { useFrameSession } from './hooks';
import { PROFILE_ENTRIES, profileRoleText, type ProfileTarget } from './profileMenu';
import styles from './ProfileMenu.module.css';

const ENTRY_ICONS: Record<ProfileTarget, typeof UserRound> = {
  profile: UserRound,
  account: UserCog,
  password: KeyRound,
  twoFactor: Smartphone,
  activity: FileClock,
  security: ShieldCheck,
};

export interface ProfileMenuProps {
  collapsed: boolean;
  onChoose: (target: ProfileTarget) => void;
}

export function ProfileMenu({ collapsed, onChoose }: ProfileMenuProps): ReactElement {
  const { me, signOut } = useFrameSession();
  const name = me?.displayName || '—';
  const roleText = profileRoleText(me?.role);
  // The button lies over the whole strip but holds no text of its own: its name stays "Profile menu"
  // while the name and role beside it are read as they are shown (a name that hid the visible words
  // would fail people who steer by speaking what they see).
  const button = <DropdownMenu.Trigger className={styles.trigger} aria-label="Profile menu" />;
  const strip = (
    <div className={`${styles.strip} ${collapsed ? styles.collapsed : ''}`}>
      <span className={styles.avatarWrap}>
        <Avatar name={me?.displayName} url={me?.avatarUrl} size={32} />
        <span className={styles.dot} aria-hidden="true" />
      </span>
      {!collapsed && (
        <>
          <span className={styles.who}>
            <span className={styles.name}>{name}</span>
            <span className={styles.role}>{roleText}</span>
          </span>
          <ChevronUp size={16} aria-hidden="true" className={styles.chevron} />
        </>
      )}
      {collapsed ? <Hint text={name}>{button}</Hint> : button}
    </div>
  );
  return (
    <DropdownMenu.Root modal={false}>
      {strip}
      <DropdownMenu.Portal>
        <DropdownMenu.Content className={styles.menu} side="top" align="start" sideOffset={8}>
          <div className={styles.head}>
            {/* Decoration here: a menu holds items, and the name is written beside it. */}
            <span aria-hidden="true">
              <Avatar name={me?.displayName} url={me?.avatarUrl} size={40} />
            </span>
            <div className={styles.who}>
              <span className={styles.name}>{name}</span>
              <span className={styles.role}>{roleText}</span>
              <span className={styles.email}>{me?.email || '—'}</span>
            </div>
          </div>
          <p className={styles.status}>
            <span className={styles.dot} aria-hidden="true" /> Active
          </p>
          <DropdownMenu.Separator className={styles.separator} />
          {PROFILE_ENTRIES.map(({ target, label }) => {
            const Icon = ENTRY_ICONS[target];
            return (
              <DropdownMenu.Item key={target} className={styles.item} onSelect={() => onChoose(target)}>
                <Icon size={16} aria-hidden="true" />
                {label}
              </DropdownMenu.Item>
            );
          })}
          <DropdownMenu.Separator className={styles.separator} />
          <DropdownMenu.Item className={`${styles.item} ${styles.danger}`} onSelect={() => void signOut()}>
            <LogOut size={16} aria-hidden="true" />
            Sign Out
          </DropdownMenu.Item>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
