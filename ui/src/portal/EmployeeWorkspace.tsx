// The employee's workspace after sign-in: for now the employee's name, the support conversation with
// its unread count, and a way to sign out.
import { useState } from 'react';
import type { ReactElement } from 'react';
import { ArrowLeft, LogOut, MessagesSquare } from 'lucide-react';
import { Button } from '../kit/Button';
import type { EmployeeProfile } from '../session/types';
import { AuthPanel } from '../kit/AuthPanel';
import { PortalMessages } from './PortalMessages';
import { PortalShell } from './PortalShell';
import { useUnreadCount } from './useUnreadCount';
import styles from './PortalMessages.module.css';

export interface EmployeeWorkspaceProps {
  profile: EmployeeProfile;
  onProfileChange: (profile: EmployeeProfile) => void;
  onSignOut: () => void;
}

export function EmployeeWorkspace({ profile, onSignOut }: EmployeeWorkspaceProps): ReactElement {
  const [messagesOpen, setMessagesOpen] = useState(false);
  const unread = useUnreadCount(!messagesOpen, onSignOut);

  if (messagesOpen) {
    return (
      <PortalShell>
        <div className={styles.workspace}>
          <div className={styles.bar}>
            <Button variant="ghost" icon={<ArrowLeft size={16} />} onClick={() => setMessagesOpen(false)}>
              Back
            </Button>
            <Button icon={<LogOut size={16} />} onClick={onSignOut}>
              Sign out
            </Button>
          </div>
          <PortalMessages onSessionEnded={onSignOut} />
        </div>
      </PortalShell>
    );
  }

  return (
    <PortalShell>
      <AuthPanel title={profile.displayName || 'Employee Portal'} subtitle={profile.email}>
        <Button variant="primary" icon={<MessagesSquare size={16} />} onClick={() => setMessagesOpen(true)}>
          Messages
          {unread > 0 && (
            <span className={styles.count} aria-label={`${unread} unread`}>
              {unread}
            </span>
          )}
        </Button>
        <Button icon={<LogOut size={16} />} onClick={onSignOut}>
          Sign out
        </Button>
      </AuthPanel>
    </PortalShell>
  );
}
