// The stand-in's control API and a few plain service calls the tests use to set the scene.
import { SERVICE_ORIGIN } from './settings.ts';

export interface DemoAccount {
  email: string;
  kind: 'admin' | 'employee';
  role?: string;
  status: string;
  password: string;
  totpSecret?: string;
  mustChangePassword?: boolean;
}

export interface VmRecord {
  id: string;
  name: string;
  vmCode: string;
  employeeName: string;
  status: string | null;
}

async function call<T>(method: string, path: string, body?: unknown, token?: string): Promise<T> {
  const headers: Record<string, string> = {};
  if (body !== undefined) headers['content-type'] = 'application/json';
  if (token) headers.authorization = `Bearer ${token}`;
  const res = await fetch(SERVICE_ORIGIN + path, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  if (!res.ok) throw new Error(`${method} ${path}: ${res.status} ${text}`);
  return (text ? JSON.parse(text) : undefined) as T;
}

export const sim = {
  /** A fresh demo estate; `estateSize` seeds generated machines after it, for that reset only. */
  reset: (estateSize?: number): Promise<unknown> =>
    call('POST', '/__sim/reset', estateSize === undefined ? undefined : { estateSize }),
  accounts: (): Promise<DemoAccount[]> => call('GET', '/__sim/accounts'),
  setVmStatus: (id: string, status: string): Promise<unknown> =>
    call('POST', `/__sim/vms/${encodeURIComponent(id)}/status`, { status }),
  dropHub: (): Promise<{ dropped: number }> => call('POST', '/__sim/hub/drop'),
  hubConnections: (): Promise<unknown[]> => call('GET', '/__sim/hub/connections'),
  /** Plants a failure: the next `times` matching calls answer `status`. */
  fail: (rule: { method: string; path: string; status: number; message?: string; times?: number }) =>
    call('POST', '/__sim/fail', rule),
  /** An install held for approval on a machine, with a snapshot of the screen. */
  holdInstall: (vmId: string, processName: string): Promise<{ id: string }> =>
    call('POST', '/__sim/install-requests', { vmId, processName }),
};

/** The first demo account matching `match`; fails loudly when the seed no longer has one. */
export async function account(match: (a: DemoAccount) => boolean, what: string): Promise<DemoAccount> {
  const found = (await sim.accounts()).find(match);
  if (!found) throw new Error(`the demo estate has no ${what}`);
  return found;
}

export const superAdmin = (): Promise<DemoAccount> =>
  account(
    (a) => a.role === 'SuperAdministrator' && a.status === 'Active' && !a.totpSecret,
    'plain super admin',
  );

async function superAdminToken(): Promise<string> {
  const admin = await superAdmin();
  const { accessToken } = await call<{ accessToken: string }>('POST', '/api/auth/login', {
    email: admin.email,
    password: admin.password,
    totpCode: null,
  });
  return accessToken;
}

/** Every workstation, as a Super Administrator sees it. */
export async function allVms(): Promise<VmRecord[]> {
  const page = await call<{ items: VmRecord[] }>(
    'GET',
    '/api/vms?page=1&pageSize=100',
    undefined,
    await superAdminToken(),
  );
  return page.items;
}

/** A service call as the plain Super Administrator, for reading what a test needs to pick. */
export async function asSuperAdmin<T>(method: string, path: string, body?: unknown): Promise<T> {
  const admin = await superAdmin();
  const { accessToken } = await call<{ accessToken: string }>('POST', '/api/auth/login', {
    email: admin.email,
    password: admin.password,
    totpCode: null,
  });
  return call<T>(method, path, body, accessToken);
}

/** Every item of one kind the service still holds for the archive sync, page after page. */
export async function pendingMedia<T>(kind: string): Promise<T[]> {
  const items: T[] = [];
  let cursor = '';
  do {
    const page = await asSuperAdmin<{ items: T[]; nextCursor: string }>(
      'GET',
      `/api/media-archive/pending?kind=${kind}&limit=500${cursor ? `&cursor=${encodeURIComponent(cursor)}` : ''}`,
    );
    items.push(...page.items);
    cursor = page.nextCursor;
  } while (cursor);
  return items;
}

export interface AuditEvent {
  eventType: string;
  vmId: string | null;
  metadata: Record<string, unknown>;
}

/** The newest audit events of one type (up to 100), as the audit page reads them. */
export async function auditEvents(eventType: string): Promise<AuditEvent[]> {
  const page = await call<{ items: AuditEvent[] }>(
    'GET',
    `/api/audit-events?eventType=${encodeURIComponent(eventType)}&page=1&pageSize=100`,
    undefined,
    await superAdminToken(),
  );
  return page.items;
}

/** Whether the employee's machine shows that someone watches it. */
export async function presence(
  vmId: string,
): Promise<{ notificationState: string; activeViewerCount: number }> {
  return call('GET', `/api/vms/${encodeURIComponent(vmId)}/presence`, undefined, await superAdminToken());
}
