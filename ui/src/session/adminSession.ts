// The administrator session as the console gate sees it.
//
//   function ConsoleGate() {
//     const session = useAdminSessionGate();   // registers the expiry handler, runs the restore
//     if (session.status === 'restoring') return <EmptyBackdrop />;
//     if (session.status === 'signedOut') return <SignInPage expired={session.sessionExpired} />;
//     return <ConsoleFrame me={session.me} role={session.role} />;
//   }
//   // sign-in page, after combinedSignIn(...) === 'admin' or completeSsoSignIn() === true:
//   adminSession.enterSignedIn();
//   // profile menu:
//   await adminSession.signOut();   adminSession.setOwnRecord(updated);
//
// `role` and `subject` follow the access token held now (recomputed whenever it changes).

import { useEffect, useSyncExternalStore } from 'react';
import { restoreAdminSession, signOut as sendSignOut } from './auth';
import { roleFromToken, subjectFromToken } from './claims';
import { clearSessionMarker, hasSessionMarker } from './marker';
import { getAccessToken, onAccessTokenChange, setSessionExpiredHandler } from '../service/token';
import type { OwnAdministratorRecord } from './types';

export type AdminSessionStatus = 'restoring' | 'signedOut' | 'signedIn';

export interface AdminSessionState {
  status: AdminSessionStatus;
  /** The own record, or null until it is known. */
  me: OwnAdministratorRecord | null;
  /** The role claim of the current token (usually a `Role`), or null. */
  role: string | null;
  subject: string | null;
  /** Set by the session-expired handler, cleared by the next sign-in. */
  sessionExpired: boolean;
}

export interface AdminSessionStore {
  getState(): AdminSessionState;
  subscribe(listener: () => void): () => void;
  /** The start-up restore; runs once per store, later calls return the same promise. */
  restore(): Promise<void>;
  /** After a successful administrator sign-in or single sign-on. */
  enterSignedIn(me?: OwnAdministratorRecord | null): void;
  setOwnRecord(me: OwnAdministratorRecord | null): void;
  /** Sends the sign-out call and leaves the frame, also when the call fails. */
  signOut(): Promise<void>;
  /** The session-expired handler: back to the sign-in page with its expiry notice. */
  expire(): void;
}

export function createAdminSessionStore(): AdminSessionStore {
  const listeners = new Set<() => void>();
  let restoring: Promise<void> | null = null;
  const token = getAccessToken();
  let state: AdminSessionState = {
    status: hasSessionMarker() ? 'restoring' : 'signedOut',
    me: null,
    role: roleFromToken(token),
    subject: subjectFromToken(token),
    sessionExpired: false,
  };

  function update(patch: Partial<AdminSessionState>): void {
    state = { ...state, ...patch };
    for (const listener of listeners) listener();
  }

  onAccessTokenChange(() => {
    const next = getAccessToken();
    const role = roleFromToken(next);
    const subject = subjectFromToken(next);
    if (role !== state.role || subject !== state.subject) update({ role, subject });
  });

  return {
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    restore() {
      if (!restoring) {
        restoring = restoreAdminSession().then((me) => {
          // A sign-in that finished meanwhile wins over a late restore answer.
          if (state.status !== 'restoring') return;
          update(me ? { status: 'signedIn', me } : { status: 'signedOut', me: null });
        });
      }
      return restoring;
    },
    enterSignedIn(me = null) {
      update({ status: 'signedIn', me: me ?? state.me, sessionExpired: false });
    },
    setOwnRecord(me) {
      update({ me });
    },
    async signOut() {
      try {
        await sendSignOut();
      } catch {
        // The local session ends regardless; the service drops the cookie when it expires.
      } finally {
        update({ status: 'signedOut', me: null });
      }
    },
    expire() {
      clearSessionMarker();
      update({ status: 'signedOut', me: null, sessionExpired: true });
    },
  };
}

/** The window's one administrator session. */
export const adminSession: AdminSessionStore = createAdminSessionStore();

export function useAdminSession(store: AdminSessionStore = adminSession): AdminSessionState {
  return useSyncExternalStore(store.subscribe, store.getState, store.getState);
}

/**
 * For the component that stands in front of the console: registers the session-expired
 * handler while it is mounted and starts the restore once.
 */
export function useAdminSessionGate(store: AdminSessionStore = adminSession): AdminSessionState {
  useEffect(() => {
    setSessionExpiredHandler(() => store.expire());
    void store.restore();
    return () => setSessionExpiredHandler(null);
  }, [store]);
  return useAdminSession(store);
}
