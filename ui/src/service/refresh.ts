// The token refresh: one in flight per window, and one at a time across windows through a
// Web Lock, so the service never sees two windows spending the same refresh cookie at once.
//
//   const ok = await refreshAccessToken();   // true when a new access token is held

import { CLIENT_HEADER, CLIENT_HEADER_VALUE, REFRESH_LOCK_NAME, REFRESH_PATH, serviceUrl } from './constants';
import { setAccessToken } from './token';

/** Shared by every request that waited on the same refresh. */
export interface RefreshOutcome {
  ok: boolean;
  /** Set by the first waiter that reported the expiry, so the handler runs once per refresh. */
  expiryReported: boolean;
}

let inFlight: Promise<RefreshOutcome> | null = null;

async function refreshOnce(): Promise<RefreshOutcome> {
  const res = await fetch(serviceUrl(REFRESH_PATH), {
    method: 'POST',
    headers: { [CLIENT_HEADER]: CLIENT_HEADER_VALUE },
    credentials: 'include',
  });
  if (res.ok) {
    let token: unknown;
    try {
      token = ((await res.json()) as { accessToken?: unknown } | null)?.accessToken;
    } catch {
      token = undefined;
    }
    if (typeof token === 'string' && token !== '') {
      setAccessToken(token);
      return { ok: true, expiryReported: false };
    }
  }
  setAccessToken(null);
  return { ok: false, expiryReported: false };
}

async function withRefreshLock(run: () => Promise<RefreshOutcome>): Promise<RefreshOutcome> {
  const locks = typeof navigator !== 'undefined' ? navigator.locks : undefined;
  if (locks && typeof locks.request === 'function') {
    return await locks.request(REFRESH_LOCK_NAME, { mode: 'exclusive' }, run);
  }
  return run();
}

/** The shared refresh with its outcome object (used by the service client). */
export function sharedRefresh(): Promise<RefreshOutcome> {
  if (inFlight) return inFlight;
  const pending = withRefreshLock(refreshOnce).finally(() => {
    inFlight = null;
  });
  inFlight = pending;
  return pending;
}

/** Exchanges the refresh cookie for a new access token. Rejects only on a network failure. */
export async function refreshAccessToken(): Promise<boolean> {
  return (await sharedRefresh()).ok;
}
