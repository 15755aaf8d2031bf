// Single sign-on.
//
//   const providers = await loadSsoProviders();        // [] hides the buttons; never raises
//   window.location.assign(await startSso(provider.id));
//   // back with ?sso=success:
//   const ok = await completeSsoSignIn();               // sets the marker when the refresh worked

import { serviceUrl } from '../service/constants';
import { serviceError } from '../service/errors';
import { setSessionMarker } from './marker';
import { refreshAccessToken } from '../service/refresh';
import type { SsoProvider } from './types';

export const SSO_SESSION_FAILED =
  'Single sign-on completed but the session could not be established. Please try again.';

// These direct calls go without the client header, as the service expects for them.
export async function loadSsoProviders(): Promise<SsoProvider[]> {
  try {
    const res = await fetch(serviceUrl('/api/auth/sso/connections'), { credentials: 'include' });
    if (!res.ok) return [];
    const body: unknown = await res.json();
    return Array.isArray(body) ? (body as SsoProvider[]) : [];
  } catch {
    return [];
  }
}

/** The provider's authorisation address, where the whole window goes next. */
export async function startSso(id: string): Promise<string> {
  const res = await fetch(serviceUrl(`/api/auth/sso/${id}/start`), {
    credentials: 'include',
  });
  if (!res.ok) throw await serviceError(res, 'Could not start single sign-on.');
  return ((await res.json()) as { authorizeUrl: string }).authorizeUrl;
}

/** After the service sent the window back with success: true when a session now exists. */
export async function completeSsoSignIn(): Promise<boolean> {
  let ok: boolean;
  try {
    ok = await refreshAccessToken();
  } catch {
    ok = false;
  }
  if (ok) setSessionMarker();
  return ok;
}
