// The administrator's access token and the session-expired handler, one per window.
// The token lives in memory only: a reload starts without one and the first 401 fetches one
// through the refresh cookie.
//
//   setAccessToken(token) / getAccessToken()   - used by the session and the hub clients
//   onAccessTokenChange(listener)              - lets the session store recompute claims
//   setSessionExpiredHandler(fn | null)         - filled by the console while it is mounted

let accessToken: string | null = null;
let sessionExpiredHandler: (() => void) | null = null;
const tokenListeners = new Set<() => void>();

export function setAccessToken(token: string | null): void {
  if (token === accessToken) return;
  accessToken = token;
  for (const listener of tokenListeners) listener();
}

export function getAccessToken(): string | null {
  return accessToken;
}

/** Calls `listener` after every change of the access token; returns the unsubscribe function. */
export function onAccessTokenChange(listener: () => void): () => void {
  tokenListeners.add(listener);
  return () => {
    tokenListeners.delete(listener);
  };
}

export function setSessionExpiredHandler(handler: (() => void) | null): void {
  sessionExpiredHandler = handler;
}

export function getSessionExpiredHandler(): (() => void) | null {
  return sessionExpiredHandler;
}
