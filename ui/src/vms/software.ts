// Pure rules of the Software tab: which applications are listed and marked "new", who asked to install.
import type { InstallRequest, InstalledApp } from './types';

export const NEW_APP_WINDOW_MS = 36 * 3_600_000;

/** Not from the first inventory and first seen less than 36 hours before now. */
export function isNewApp(app: Pick<InstalledApp, 'fromBaseline' | 'firstSeenUtc'>, now: number): boolean {
  if (app.fromBaseline) return false;
  const seen = Date.parse(app.firstSeenUtc);
  return !Number.isNaN(seen) && now - seen < NEW_APP_WINDOW_MS;
}

/** The installed applications (removed ones left out), in service order. */
export function installedApps(apps: readonly InstalledApp[]): InstalledApp[] {
  return apps.filter((app) => app.removedUtc === null || app.removedUtc === undefined);
}

/** Those whose lower-cased name or publisher contains the trimmed, lower-cased search text. */
export function matchingApps(apps: readonly InstalledApp[], search: string): InstalledApp[] {
  const needle = search.trim().toLowerCase();
  if (needle === '') return [...apps];
  return apps.filter(
    (app) => app.name.toLowerCase().includes(needle) || (app.publisher ?? '').toLowerCase().includes(needle),
  );
}

/** The employee, else the Windows account, else "Someone". */
export function requesterText(request: Pick<InstallRequest, 'employeeName' | 'windowsUser'>): string {
  return request.employeeName || request.windowsUser || 'Someone';
}
