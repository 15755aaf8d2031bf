// The administrator's client: every administrator-side call goes through `request`.
//
//   const res = await request('/api/things', { method: 'POST', body: JSON.stringify(x) });
//
// It adds the client header, the bearer token and the JSON content type, sends cookies, and
// cures one 401 by a shared refresh and one retry. It resolves with the response whatever its
// status; thin operations over it live in `call.ts`.

import { createCaller } from './caller';
import { REFRESH_PATH } from './constants';
import { sharedRefresh } from './refresh';
import { getAccessToken, getSessionExpiredHandler } from './token';

export { getAccessToken, setAccessToken, setSessionExpiredHandler } from './token';

export const adminCaller = createCaller({
  token: getAccessToken,
  credentials: 'include',
  onUnauthorized: async (path, retry) => {
    if (path === REFRESH_PATH) return null;
    const outcome = await sharedRefresh();
    if (outcome.ok) return retry();
    if (!outcome.expiryReported) {
      outcome.expiryReported = true;
      getSessionExpiredHandler()?.();
    }
    return null;
  },
});

export const request = adminCaller.request;
