// The employee portal's gate: reset link first, then a held session, else the sign-in.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Spinner } from '../kit/Spinner';
import { employeeSignOut, loadEmployeeProfile } from '../session/employeeAuth';
import { hasEmployeeToken } from '../service/employeeClient';
import type { EmployeeProfile } from '../session/types';
import { EmployeeSignIn } from './EmployeeSignIn';
import { PasswordChoice } from './PasswordChoice';
import { PasswordReset } from './PasswordReset';
import { PortalShell } from './PortalShell';
import { EmployeeWorkspace } from './EmployeeWorkspace';
import styles from './PortalShell.module.css';

type GateState = { kind: 'loading' } | { kind: 'signedOut' } | { kind: 'profile'; profile: EmployeeProfile };

export interface EmployeePortalProps {
  /** Loads an address in the window (tests replace it). */
  navigate?: (url: string) => void;
}

function resetTokenOfAddress(): string {
  return new URLSearchParams(window.location.search).get('reset') ?? '';
}

export function EmployeePortal({
  navigate = (url) => window.location.assign(url),
}: EmployeePortalProps): ReactElement {
  const [resetToken] = useState(resetTokenOfAddress);
  const [state, setState] = useState<GateState>(() =>
    hasEmployeeToken() ? { kind: 'loading' } : { kind: 'signedOut' },
  );

  useEffect(() => {
    if (resetToken !== '' || state.kind !== 'loading') return;
    let active = true;
    loadEmployeeProfile().then(
      (profile) => {
        if (active) setState({ kind: 'profile', profile });
      },
      () => {
        // A token the service no longer accepts: start over at the sign-in.
        employeeSignOut();
        if (active) setState({ kind: 'signedOut' });
      },
    );
    return () => {
      active = false;
    };
  }, [resetToken, state.kind]);

  const signOut = (): void => {
    employeeSignOut();
    setState({ kind: 'signedOut' });
  };
  const showProfile = (profile: EmployeeProfile): void => setState({ kind: 'profile', profile });

  if (resetToken !== '') {
    return (
      <PortalShell>
        <PasswordReset token={resetToken} onBackToSignIn={() => navigate(window.location.pathname)} />
      </PortalShell>
    );
  }
  if (state.kind === 'loading') {
    return (
      <PortalShell>
        <p role="status" className={styles.loading}>
          <Spinner size={18} />
          Loading…
        </p>
      </PortalShell>
    );
  }
  if (state.kind === 'signedOut') {
    return (
      <PortalShell>
        <EmployeeSignIn onSignedIn={showProfile} />
      </PortalShell>
    );
  }
  if (state.profile.mustChangePassword) {
    return (
      <PortalShell>
        <PasswordChoice onProfileChange={showProfile} onSignOut={signOut} />
      </PortalShell>
    );
  }
  return <EmployeeWorkspace profile={state.profile} onProfileChange={showProfile} onSignOut={signOut} />;
}
