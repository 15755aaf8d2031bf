// The administrator console's session gate: nothing while the session is restored, the sign-in page
// while signed out, the console frame while signed in.
import { useCallback } from 'react';
import type { ReactElement } from 'react';
import { loadOwnRecord } from '../session/auth';
import { adminSession, useAdminSessionGate, type AdminSessionStore } from '../session/adminSession';
import type { OwnAdministratorRecord } from '../session/types';
import { loadWorkstationRows } from '../workstations/loadRows';
import type { LoadRows } from '../workstations/useWorkstationList';
import { SignInPage } from '../signin/SignInPage';
import { SignedInConsole } from './SignedInConsole';

export interface AdminConsoleProps {
  store?: AdminSessionStore;
  loadRows?: LoadRows;
  /** Moves the whole window (tests replace it). */
  navigate?: (url: string) => void;
}

export function AdminConsole({
  store = adminSession,
  loadRows = loadWorkstationRows,
  navigate,
}: AdminConsoleProps): ReactElement {
  const session = useAdminSessionGate(store);
  const enter = useCallback(() => store.enterSignedIn(), [store]);
  const setOwnRecord = useCallback((record: OwnAdministratorRecord) => store.setOwnRecord(record), [store]);
  // Signed out, the address is the console's start again: the next person to sign in begins there,
  // not on the section the last one left open.
  const signOut = useCallback(async () => {
    await store.signOut();
    if (window.location.pathname !== '/') window.history.replaceState(null, '', '/');
  }, [store]);

  // The page stays empty in the background colour while the session is restored.
  if (session.status === 'restoring') return <main aria-busy="true" />;
  if (session.status === 'signedOut') {
    return <SignInPage expired={session.sessionExpired} onSignedIn={enter} navigate={navigate} />;
  }
  return (
    <SignedInConsole
      me={session.me}
      role={session.role}
      loadRows={loadRows}
      loadOwnRecord={loadOwnRecord}
      onOwnRecordChange={setOwnRecord}
      onSignOut={signOut}
    />
  );
}
