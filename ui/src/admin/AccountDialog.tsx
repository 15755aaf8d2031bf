// The account dialog: the own record in its head, a row of page buttons, and the chosen page.
import { FileClock, KeyRound, ShieldCheck, Smartphone, UserCog, UserRound, X } from 'lucide-react';
import type { ReactElement } from 'react';
import { Dialog } from 'radix-ui';
import { Avatar } from '../kit/Avatar';
import { IconButton } from '../kit/Button';
import { ModalContent, ModalDialog } from '../kit/ModalDialog';
import { useFrameSession } from '../frame/hooks';
import { PROFILE_ENTRIES, profileRoleText, type AccountPage, type ProfileTarget } from '../frame/profileMenu';
import { AccountSettingsPage, ProfilePage, SecurityPage } from './AccountPages';
import { ActivityPage } from './ActivityPage';
import { PasswordPage } from './PasswordPage';
import styles from './AccountDialog.module.css';

const ICONS: Record<ProfileTarget, typeof UserRound> = {
  profile: UserRound,
  account: UserCog,
  password: KeyRound,
  twoFactor: Smartphone,
  activity: FileClock,
  security: ShieldCheck,
};

export interface AccountDialogProps {
  page: AccountPage | null;
  /** Changes with every choice, so that the chosen page starts afresh. */
  choice: number;
  onChoose: (target: ProfileTarget) => void;
  onClose: () => void;
}

export function AccountDialog({ page, choice, onChoose, onClose }: AccountDialogProps): ReactElement {
  return (
    <ModalDialog open={page !== null}>
      {page !== null && <AccountBody page={page} choice={choice} onChoose={onChoose} onClose={onClose} />}
    </ModalDialog>
  );
}

function AccountBody({
  page,
  choice,
  onChoose,
  onClose,
}: AccountDialogProps & { page: AccountPage }): ReactElement {
  const { me, signOut } = useFrameSession();
  const entry = PROFILE_ENTRIES.find((e) => e.target === page)!;
  const PageIcon = ICONS[page];
  return (
    <ModalContent onClose={onClose} wide>
      <div className={styles.head}>
        <Avatar name={me?.displayName} url={me?.avatarUrl} size={48} />
        <div className={styles.who}>
          <Dialog.Title className={styles.name}>{me?.displayName || '—'}</Dialog.Title>
          <span className={styles.meta}>
            {profileRoleText(me?.role)} · {me?.email || '—'}
          </span>
        </div>
        <IconButton label="Close" icon={<X size={18} />} size="sm" onClick={onClose} />
      </div>
      <p className={styles.pageName}>
        <PageIcon size={16} aria-hidden="true" /> {entry.label}
      </p>
      <nav className={styles.pages} aria-label="Account pages">
        {PROFILE_ENTRIES.map(({ target, label }) => {
          const Icon = ICONS[target];
          return (
            <button
              key={target}
              type="button"
              className={`${styles.pageButton} ${target === page ? styles.current : ''}`}
              aria-current={target === page ? 'page' : undefined}
              onClick={() => onChoose(target)}
            >
              <Icon size={14} aria-hidden="true" />
              {label.split(' ')[0]}
            </button>
          );
        })}
      </nav>
      <div className={styles.body} key={choice}>
        {page === 'profile' && <ProfilePage />}
        {page === 'account' && <AccountSettingsPage />}
        {page === 'password' && <PasswordPage />}
        {page === 'activity' && <ActivityPage />}
        {page === 'security' && (
          <SecurityPage
            onTerminate={() => {
              onClose();
              void signOut();
            }}
          />
        )}
      </div>
    </ModalContent>
  );
}
