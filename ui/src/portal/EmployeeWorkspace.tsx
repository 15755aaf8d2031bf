// The employee's workspace after sign-in: for now the employee's name and a way to sign out.
import { LogOut } from 'lucide-react';
import type { ReactElement } from 'react';
import { Button } from '../kit/Button';
import type { EmployeeProfile } from '../session/types';
import { AuthPanel } from '../kit/AuthPanel';
import { PortalShell } from './PortalShell';

export interface EmployeeWorkspaceProps {
  profile: EmployeeProfile;
  onProfileChange: (profile: EmployeeProfile) => void;
  onSignOut: () => void;
}

export function EmployeeWorkspace({ profile, onSignOut }: EmployeeWorkspaceProps): ReactElement {
  return (
    <PortalShell>
      <AuthPanel title={profile.displayName || 'Employee Portal'} subtitle={profile.email}>
        <Button icon={<LogOut size={16} />} onClick={onSignOut}>
          Sign out
        </Button>
      </AuthPanel>
    </PortalShell>
  );
}
