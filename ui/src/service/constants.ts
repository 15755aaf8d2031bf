import { SERVICE_ORIGIN } from '../config';

export { SERVICE_ORIGIN };

/** Identifies the console to the service on every administrator and employee call. */
export const CLIENT_HEADER = 'X-Orvalis-Client';
export const CLIENT_HEADER_VALUE = 'admin-web (web)';

export const REFRESH_PATH = '/api/auth/refresh';
/** Serialises refresh calls across the windows of one origin (main window, stream windows). */
export const REFRESH_LOCK_NAME = 'kendrow-refresh-token';

export function serviceUrl(path: string): string {
  return SERVICE_ORIGIN + path;
}
