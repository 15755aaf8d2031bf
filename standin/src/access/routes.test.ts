// Every registered route, called by every kind of caller, answers as its declaration says: a route that
// declares nothing fails here, so a new route cannot forget. What each administrator may do is written out
// below by hand (roles, tab levels as the console's sections bound them, data permissions, organisation),
// so the walk checks the access rules rather than restating them.
import { beforeAll, describe, expect, it } from 'vitest';
import { declaredRoutes } from './hook.ts';
import type { Need } from './need.ts';
import { NO_ACCESS, ORGANISATION_WIDE, READ_ONLY } from './decide.ts';
import { ADMIN, PASSWORD, postJson, startServer, useTestServer } from '../testing/server.ts';
import { AREAS } from '../app.ts';
import { TABS } from '../admin/read.ts';

type Level = 'None' | 'ReadOnly' | 'ReadWrite';
interface Profile {
  role: string;
  /** Bound to an organisation. */
  org: boolean;
  capabilities: readonly string[];
  /** Tabs not listed are at None. */
  levels: Record<string, Level>;
}

const PROFILES: Record<'monitor' | 'restricted' | 'admin' | 'super', Profile> = {
  // Stored at ReadWrite on most tabs, yet a Read-Only Monitor only reads its own four sections.
  monitor: {
    role: 'ReadOnlyMonitor',
    org: true,
    capabilities: [],
    levels: { Employees: 'ReadOnly', Analytics: 'ReadOnly', Logs: 'ReadOnly', Recordings: 'ReadOnly' },
  },
  // Paul Hughes, narrowed further by the test below.
  restricted: {
    role: 'Administrator',
    org: true,
    capabilities: ['TolvaneView'],
    levels: { LiveMonitoring: 'ReadOnly', Logs: 'ReadWrite', Policies: 'ReadOnly' },
  },
  // Nina Alvarez: every tab stored at ReadWrite, but only the Administrator's sections count.
  admin: {
    role: 'Administrator',
    org: true,
    capabilities: ['DeleteRecordings', 'DeleteScreenshots', 'TolvaneView', 'TolvaneViewLogs'],
    levels: {
      LiveMonitoring: 'ReadWrite',
      Employees: 'ReadWrite',
      Analytics: 'ReadWrite',
      Logs: 'ReadWrite',
      Policies: 'ReadWrite',
      Recordings: 'ReadWrite',
    },
  },
  super: {
    role: 'SuperAdministrator',
    org: false,
    capabilities: ['*'],
    levels: Object.fromEntries(TABS.map((t) => [t, 'ReadWrite'])),
  },
};

function adminMay(need: Extract<Need, { kind: 'admin' }>, p: Profile): boolean {
  if (need.roles && !need.roles.includes(p.role as never)) return false;
  if (need.tab) {
    const level = p.levels[need.tab] ?? 'None';
    if (level === 'None' || (need.write && level !== 'ReadWrite')) return false;
  }
  if (need.capability && !p.capabilities.includes('*') && !p.capabilities.includes(need.capability))
    return false;
  return !(need.orgWide && p.org);
}

// The refusals the access hook gives; a handler's own 403 (a policy switched off, say) is not one of them.
const ACCESS_REFUSALS = new Set([
  NO_ACCESS,
  READ_ONLY,
  ORGANISATION_WIDE,
  'Deleting recordings requires the Delete recordings permission.',
  'Deleting screenshots requires the Delete screenshots permission.',
  'Changing retention requires the Manage data retention permission.',
]);
const refusedByAccess = (status: number, message: unknown): boolean =>
  status === 403 &&
  typeof message === 'string' &&
  (ACCESS_REFUSALS.has(message) || /^You need the \w+ permission for this\.$/.test(message));

const fixture = useTestServer({}, ['super', 'admin', 'monitor', 'adminNoRecordings']);
const { server, tokens, send } = fixture;
let employeeToken = '';
let agentToken = '';

beforeAll(async () => {
  const paul = (await send('GET', '/api/administrators', tokens.super)).body.find(
    (a: { email: string }) => a.email === ADMIN.adminNoRecordings,
  );
  for (const [tab, level] of Object.entries({
    LiveMonitoring: 'ReadOnly',
    Employees: 'None',
    Analytics: 'None',
    Policies: 'ReadOnly',
  }))
    expect(
      (await send('PUT', `/api/tab-permissions/administrator/${paul.id}`, tokens.super, { tab, level }))
        .status,
    ).toBe(204);
  expect(
    (
      await send('PUT', `/api/administrators/${paul.id}/capabilities`, tokens.super, {
        capabilities: ['TolvaneView'],
      })
    ).status,
  ).toBe(200);
  const employee = await postJson(`${server.url}/api/employee/auth/login`, {
    email: 'jane.doe@orvalis.test',
    password: PASSWORD,
  });
  employeeToken = ((await employee.json()) as { accessToken: string }).accessToken;
  const vmId = (await send('GET', '/api/vms?pageSize=1', tokens.super)).body.items[0].id;
  agentToken = (await send('POST', `/__sim/agents/${vmId}/token`, null)).body.token;
});

/** A path with every parameter filled by a value no record has: the handler, when reached, answers 404 or 400. */
const concrete = (url: string): string => url.replace(/:(\w+)/g, 'no-such-$1').replace(/\*$/, 'x');

describe('every route', () => {
  it('declares what it needs', () => {
    const routes = declaredRoutes(server.app);
    expect(routes.length).toBeGreaterThan(150);
    const undeclared = routes.filter((r) => r.need === undefined).map((r) => `${r.method} ${r.url}`);
    expect(undeclared).toEqual([]);
    // The control API is the only thing under /__sim/, and everything there is the control API.
    for (const r of routes)
      expect(r.url.startsWith('/__sim/'), `${r.method} ${r.url}`).toBe(r.need?.kind === 'control');
  });

  it('answers every caller as the declaration says', async () => {
    const routes = declaredRoutes(server.app).filter(
      // Public routes answer anyone by their own rules (sign-in, sign-out), so only the guarded ones are called.
      (r) =>
        r.method !== 'HEAD' &&
        r.method !== 'OPTIONS' &&
        r.need &&
        r.need.kind !== 'control' &&
        r.need.kind !== 'public',
    );
    const callers = {
      none: null,
      employee: employeeToken,
      agent: agentToken,
      monitor: tokens.monitor,
      restricted: tokens.adminNoRecordings,
      admin: tokens.admin,
      super: tokens.super,
    } as const;
    const wrong: string[] = [];
    for (const route of routes) {
      const need = route.need!;
      const path = concrete(route.url);
      for (const [who, token] of Object.entries(callers)) {
        const res = await fixture.request(
          route.method,
          path,
          token,
          route.method === 'GET' || route.method === 'DELETE' ? undefined : {},
        );
        const text = await res.text();
        let message: unknown = null;
        try {
          message = (JSON.parse(text) as { message?: unknown }).message;
        } catch {
          // Not JSON: a file, a page or a CSV the handler sent, so access let it through.
        }
        let allowed: boolean;
        if (need.kind === 'employee') allowed = who === 'employee';
        else if (need.kind === 'agent') allowed = who === 'agent';
        else if (need.kind === 'hub') allowed = who === 'agent' || who in PROFILES;
        else if (need.kind === 'admin')
          allowed = who in PROFILES && adminMay(need, PROFILES[who as keyof typeof PROFILES]);
        else allowed = false;
        const signedInKind =
          (need.kind === 'employee' && who === 'employee') ||
          (need.kind === 'agent' && who === 'agent') ||
          ((need.kind === 'admin' || need.kind === 'hub') && who in PROFILES);
        const outcome = allowed
          ? res.status !== 401 && !refusedByAccess(res.status, message)
          : signedInKind
            ? refusedByAccess(res.status, message)
            : res.status === 401;
        if (!outcome) wrong.push(`${who} ${route.method} ${route.url} -> ${res.status} ${String(message)}`);
      }
    }
    expect(wrong).toEqual([]);
  }, 240_000);
});

describe('a new route', () => {
  it('that declares nothing is refused', async () => {
    const bare = await startServer({}, [
      ...AREAS,
      {
        name: 'forgetful',
        routes: (a) => {
          a.get('/api/forgotten', async () => ({ secret: true }));
        },
      },
    ]);
    try {
      const res = await fetch(`${bare.url}/api/forgotten`);
      expect(res.status).toBe(500);
      expect(((await res.json()) as { code: string }).code).toBe('access_undeclared');
      expect(declaredRoutes(bare.app).find((r) => r.url === '/api/forgotten')?.need).toBeUndefined();
    } finally {
      await bare.close();
    }
  });
});
