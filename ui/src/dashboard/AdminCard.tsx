// The signed-in administrator's card.
import type { ReactElement } from 'react';
import { Badge } from '../kit/Badge';
import { roleLabel } from '../session/claims';
import type { OwnAdministratorRecord } from '../session/types';
import { Avatar } from '../kit/Avatar';
import styles from './AdminCard.module.css';
import surfaces from '../kit/surfaces.module.css';

function localDateTime(utc: string | null | undefined): string {
  if (!utc) return '—';
  const when = new Date(utc);
  return Number.isNaN(when.getTime()) ? '—' : when.toLocaleString();
}

export function AdminCard({ me }: { me: OwnAdministratorRecord | null }): ReactElement {
  return (
    <section className={`${surfaces.glassCard} ${styles.card}`} aria-label="Your account">
      <Avatar name={me?.displayName} url={me?.avatarUrl} size={56} />
      <p className={styles.name}>{me?.displayName || '—'}</p>
      {me?.email && <p className={styles.email}>{me.email}</p>}
      <div className={styles.badges}>
        {/* The role once, by its label ("Super Administrator"); an unknown role shows as it stands. */}
        {me?.role && <Badge tone="accent">{roleLabel(me.role)}</Badge>}
      </div>
      <p className={styles.lastSignIn}>Last sign-in {localDateTime(me?.lastLoginUtc)}</p>
    </section>
  );
}
