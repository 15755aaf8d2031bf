// The bottom of the sidebar: who is signed in, and a way out.
import { LogOut } from 'lucide-react';
import { useState } from 'react';
import type { ReactElement } from 'react';
import { IconButton } from '../kit/Button';
import { roleLabel } from '../session/claims';
import { Avatar } from '../kit/Avatar';
import { useFrameSession } from './hooks';
import styles from './ProfileCorner.module.css';

export function ProfileCorner({ collapsed }: { collapsed: boolean }): ReactElement {
  const { me, role, signOut } = useFrameSession();
  const [leaving, setLeaving] = useState(false);
  const leave = (): void => {
    setLeaving(true);
    void signOut().finally(() => setLeaving(false));
  };
  return (
    <div className={`${styles.corner} ${collapsed ? styles.collapsed : ''}`}>
      {!collapsed && <Avatar name={me?.displayName} url={me?.avatarUrl} size={32} />}
      {!collapsed && (
        <div className={styles.who}>
          <span className={styles.name}>{me?.displayName ?? 'Signed in'}</span>
          {role && <span className={styles.role}>{roleLabel(role)}</span>}
        </div>
      )}
      <IconButton label="Sign out" icon={<LogOut size={16} />} size="sm" onClick={leave} disabled={leaving} />
    </div>
  );
}
