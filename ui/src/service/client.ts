// The service client: every administrator-side call goes through `request`.
//
//   const res = await request('/api/things', { method: 'POST', body: JSON.stringify(x) });
//
// It adds the client header, the bearer token and the JSON content type, sends cookies, and
// cures one 401 by a shared refresh and one retry. It resolves with the response whatever its
// status; thin operations over it live in `call.ts`.

import { CLIENT_HEADER, CLIENT_HEADER_VALUE, isFormData, REFRESH_PATH, serviceUrl } from './constants';
import { sharedRefresh } from './refresh';
import { getAccessToken, getSessionExpiredHandler } from './token';

export { getAccessToken, setAccessToken, setSessionExpiredHandler } from './token';

function buildHeaders(init: RequestInit): Headers {
  const headers = new Headers(init.headers);
  headers.set(CLIENT_HEADER, CLIENT_HEADER_VALUE);
  const token = getAccessToken();
  if (token) headers.set('Authorization', `Bearer ${token}`);
  const hasBody = init.body !== undefined && init.body !== null;
  if (hasBody && !isFormData(init.body) && !headers.has('Content-Type')) {
    headers.set('Content-Type', 'application/json');
  }
  return headers;
}

export async function request(path: string, init: RequestInit = {}, allowRetry = true): Promise<Response> {
  const res = await fetch(serviceUrl(path), {
    ...init,
    headers: buildHeaders(init),
    credentials: 'include',
  });
  if (res.status !== 401 || !allowRetry || path === REFRESH_PATH) return res;

  const outcome = await sharedRefresh();
  if (outcome.ok) return request(path, init, false);
  if (!outcome.expiryReported) {
    outcome.expiryReported = true;
    getSessionExpiredHandler()?.();
  }
  return res;
}
