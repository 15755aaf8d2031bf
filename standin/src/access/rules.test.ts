// The access rules as a hostile administrator would try them: tab levels, live viewing by role,
// organisation-wide settings, the Security Center's actions and the second factor on every path.
import { describe, expect, it } from 'vitest';
import { HubConnectionBuilder, LogLevel } from '@microsoft/signalr';
import { FakePages } from '../testing/fake-pages.ts';
import { AREAS } from '../app.ts';
import { viewingArea } from '../viewing/area.ts';
import {
  ADMIN,
  CONSOLE_ORIGIN,
  PASSWORD,
  cookieFrom,
  postJson,
  signIn,
  useTestServer,
  type Json,
} from '../testing/server.ts';
import { totpCode } from '../auth/totp.ts';

const withFakeAgents = AREAS.map((a) =>
  a.name === 'viewing' ? viewingArea({ pages: () => new FakePages() }) : a,
);
const fx = useTestServer(
  { allowedOrigins: [CONSOLE_ORIGIN], consoleOrigin: CONSOLE_ORIGIN },
  ['super', 'admin', 'monitor', 'adminNoRecordings'],
  withFakeAgents,
);
const { tokens, send } = fx;

const one = (sql: string, ...args: unknown[]): Json => fx.server.ctx.db.prepare(sql).get(...args);
const vmIn = (department: string): string =>
  one(`SELECT id FROM vms WHERE department = ? AND status = 'Online' ORDER BY vm_code LIMIT 1`, department)
    .id;
const vmCode = (code: string): string => one('SELECT id FROM vms WHERE vm_code = ?', code).id;
const adminId = (email: string): string => one('SELECT id FROM administrators WHERE email = ?', email).id;
const setTab = async (email: string, tab: string, level: string): Promise<void> => {
  const res = await send('PUT', `/api/tab-permissions/administrator/${adminId(email)}`, tokens.super, {
    tab,
    level,
  });
  expect(res.status).toBe(204);
};
const setCapabilities = async (email: string, capabilities: string[]): Promise<void> => {
  const res = await send('PUT', `/api/administrators/${adminId(email)}/capabilities`, tokens.super, {
    capabilities,
  });
  expect(res.status).toBe(200);
};
const policyBody = async (vmId: string): Promise<Json> => {
  const { toggles, version } = (
    await send('GET', `/api/monitoring-policies/vm/${vmId}/effective`, tokens.super)
  ).body;
  return { ...toggles, version: version ?? 0 };
};

describe('tab levels', () => {
  // Paul Hughes: an Administrator whose Recordings tab is None; the other tabs are narrowed here.
  const paul = ADMIN.adminNoRecordings;

  it('None closes a tab to reads and writes alike', async () => {
    await setTab(paul, 'Employees', 'None');
    await setTab(paul, 'Analytics', 'None');
    const finance = vmIn('Finance');
    const recording = one(
      `SELECT m.key FROM media_items m JOIN vms v ON v.id = m.vm_id
        WHERE m.kind = 'Recording' AND v.department IN ('Finance', 'Sales') LIMIT 1`,
    ) as { key: string } | undefined;
    expect(recording).toBeDefined();
    const refused = [
      ['GET', `/api/vms/${finance}/recordings/page`],
      ['GET', `/api/recordings/${recording!.key}/content`],
      ['GET', '/api/employee-accounts'],
      ['GET', '/api/activity-category-rules'],
      ['POST', '/api/activity-category-rules'],
    ] as const;
    for (const [method, path] of refused) {
      const res = await send(method, path, tokens.adminNoRecordings, method === 'POST' ? {} : undefined);
      expect(res.status, `${method} ${path}`).toBe(403);
    }
    // The same reads for an Administrator who holds the tabs.
    expect((await send('GET', '/api/employee-accounts', tokens.admin)).status).toBe(200);
  });

  it('ReadOnly lets the tab be read but not written', async () => {
    await setTab(paul, 'Policies', 'ReadOnly');
    const finance = vmIn('Finance');
    expect((await send('GET', '/api/monitoring-policies/global', tokens.adminNoRecordings)).status).toBe(200);
    const res = await send('PUT', `/api/monitoring-policies/vm/${finance}`, tokens.adminNoRecordings, {
      ...(await policyBody(finance)),
    });
    expect(res.status).toBe(403);
    expect(res.body.code).toBe('read_only');
  });

  it("a role never holds more than its sections, whatever was stored (the monitor's tabs are stored ReadWrite)", async () => {
    const levels = (await send('GET', '/api/tab-permissions/me', tokens.monitor)).body as Json[];
    const by = Object.fromEntries(levels.map((p) => [p.tab, p.level]));
    expect(by).toMatchObject({
      Employees: 'ReadOnly',
      Recordings: 'ReadOnly',
      LiveMonitoring: 'None',
      Security: 'None',
      Settings: 'None',
    });
    expect((await send('GET', '/api/settings', tokens.monitor)).status).toBe(403);
  });
});

describe('live viewing', () => {
  it('gives a Read-Only Monitor no stream ticket at all', async () => {
    const vm = vmIn('Engineering');
    const res = await postJson(
      `${fx.server.url}/api/vms/${vm}/stream-ticket`,
      {},
      {
        authorization: `Bearer ${tokens.monitor}`,
      },
    );
    expect(res.status).toBe(403);
  });

  it('lets a Live Monitoring reader watch but not act on the machine', async () => {
    const vm = vmCode('VM-0001');
    const ticket = async (): Promise<Json> => {
      const res = await send('POST', `/api/vms/${vm}/stream-ticket`, tokens.admin, {});
      expect(res.status).toBe(200);
      return res.body;
    };
    expect(await ticket()).toMatchObject({ remoteControlPermitted: true, microphonePermitted: true });
    await setTab(ADMIN.admin, 'LiveMonitoring', 'ReadOnly');
    try {
      expect(await ticket()).toMatchObject({
        remoteControlPermitted: false,
        microphonePermitted: false,
        audioPermitted: true,
      });
    } finally {
      await setTab(ADMIN.admin, 'LiveMonitoring', 'ReadWrite');
    }
  });

  it('answers 404 for a machine outside the grants, as for one that does not exist', async () => {
    const hidden = vmIn('Finance');
    for (const path of [`/api/vms/${hidden}/stream-ticket`, '/api/vms/no-such-vm/stream-ticket']) {
      expect((await send('POST', path, tokens.admin, {})).status, path).toBe(404);
    }
    for (const path of [`/api/vms/${hidden}/presence`, '/api/vms/no-such-vm/presence']) {
      expect((await send('GET', path, tokens.admin)).status, path).toBe(404);
    }
  });
});

describe('organisation-wide settings', () => {
  it('refuse an administrator bound to one organisation; the machines they see stay theirs to change', async () => {
    await setCapabilities(ADMIN.admin, ['ManageDataRetention', 'TolvaneView', 'TolvaneManagePolicy']);
    const global = (await send('GET', '/api/monitoring-policies/global', tokens.super)).body.toggles;
    const refused: [string, string, Json][] = [
      ['PUT', '/api/monitoring-policies/global', { ...global, remoteControl: !global.remoteControl }],
      [
        'PUT',
        '/api/web-filter-policies/global',
        { blockedSites: [], blockedApps: [], allowedGitHubOrgs: [] },
      ],
      [
        'PUT',
        '/api/data-retention/recordings',
        { enabled: true, hours: 720, confirmImmediateDeletion: true },
      ],
      [
        'PUT',
        '/api/tolvane/catalog/rules',
        { targetKind: 'Service', targetKey: 'dropbox', action: 'Block', scopeLevel: 0 },
      ],
    ];
    for (const [method, path, body] of refused) {
      const res = await send(method, path, tokens.admin, body);
      expect(res.status, path).toBe(403);
      expect(res.body.code, path).toBe('organization_scope');
    }
    // A rule for one machine the administrator sees is within reach.
    const own = vmIn('Engineering');
    const machineRule = await send('PUT', '/api/tolvane/catalog/rules', tokens.admin, {
      targetKind: 'Service',
      targetKey: 'dropbox',
      action: 'Block',
      scopeLevel: 6,
      scopeSubjectId: own,
    });
    expect(machineRule.status).toBeLessThan(300);
    // A Super Administrator is cross-tenant.
    const bySuper = await send('PUT', '/api/monitoring-policies/global', tokens.super, global);
    expect(bySuper.status).toBe(200);
  });
});

describe('Security Center actions', () => {
  it('are for Super Administrators; Administrators read the posture only', async () => {
    const vm = vmIn('Engineering');
    const violation = (await send('POST', '/__sim/violations', null, { vmId: vm, type: 'TamperAttempt' }))
      .body;
    const id = violation.id as string;
    expect((await send('GET', '/api/security/posture', tokens.admin)).status).toBe(200);
    expect(
      (await send('POST', `/api/security-violations/${id}/lock-timer`, tokens.admin, { minutes: 15 })).status,
    ).toBe(403);
    expect((await send('POST', `/api/security-violations/${id}/clear`, tokens.admin)).status).toBe(403);
    expect((await send('POST', `/api/security-violations/${id}/clear`, tokens.super)).status).toBe(204);
  });
});

describe('the second factor', () => {
  async function ssoSubmit(
    fields: Record<string, string>,
    authorizeUrl?: string,
  ): Promise<{ res: Response; url: string }> {
    const url =
      authorizeUrl ??
      (
        (await (await fetch(`${fx.server.url}/api/auth/sso/sso-demo/start`)).json()) as {
          authorizeUrl: string;
        }
      ).authorizeUrl;
    const u = new URL(url);
    const form = new URLSearchParams({ state: u.searchParams.get('state')!, action: 'signin', ...fields });
    const res = await fetch(u.origin + u.pathname, {
      method: 'POST',
      headers: { 'content-type': 'application/x-www-form-urlencoded' },
      body: form.toString(),
      redirect: 'manual',
    });
    return { res, url };
  }

  it('is asked on the single sign-on page of an account that has one', async () => {
    const { res, url } = await ssoSubmit({ email: ADMIN.superMfa, password: PASSWORD });
    expect(res.status).toBe(200);
    expect(cookieFrom(res, 'orvalis_refresh')).toBeNull();
    expect(await res.text()).toContain('authentication code');
    const wrong = await ssoSubmit({ email: ADMIN.superMfa, password: PASSWORD, totpCode: '000000' }, url);
    expect(cookieFrom(wrong.res, 'orvalis_refresh')).toBeNull();
    const secret = one('SELECT totp_secret FROM administrators WHERE email = ?', ADMIN.superMfa).totp_secret;
    const ok = await ssoSubmit(
      { email: ADMIN.superMfa, password: PASSWORD, totpCode: totpCode(secret) },
      url,
    );
    expect(ok.res.status).toBe(303);
    expect(ok.res.headers.get('location')).toBe(`${CONSOLE_ORIGIN}/?sso=success`);
    expect(cookieFrom(ok.res, 'orvalis_refresh')).not.toBeNull();
  });

  it('holds the hub closed, like REST, while a password change or a second-factor set-up is pending', async () => {
    const pending = (await signIn(fx.server, ADMIN.mustChange)).accessToken;
    expect((await send('GET', '/api/vms', pending)).status).toBe(403);
    const negotiate = await postJson(
      `${fx.server.url}/hubs/monitor/negotiate?negotiateVersion=1`,
      undefined,
      {
        authorization: `Bearer ${pending}`,
      },
    );
    expect(negotiate.status).toBe(401);

    // An organisation that starts requiring a second factor holds its administrators the same way, and a
    // connection they already hold hears no further push.
    const nina = (await signIn(fx.server, ADMIN.admin)).accessToken;
    const hub = new HubConnectionBuilder()
      .withUrl(`${fx.server.url}/hubs/monitor`, { accessTokenFactory: () => nina })
      .configureLogging(LogLevel.None)
      .build();
    const pushes: unknown[] = [];
    hub.on('VmStatusChanged', (...args) => pushes.push(args));
    await hub.start();
    const vm = vmIn('Engineering');
    await send('POST', `/__sim/vms/${vm}/status`, null, { status: 'Reconnecting' });
    await expect.poll(() => pushes.length).toBe(1);
    const org = one('SELECT organization_id AS id FROM administrators WHERE email = ?', ADMIN.admin).id;
    expect(
      (await send('PUT', `/api/organizations/${org}/require-mfa`, tokens.super, { requireMfa: true })).status,
    ).toBe(204);
    try {
      await send('POST', `/__sim/vms/${vm}/status`, null, { status: 'Online' });
      await send('POST', `/__sim/vms/${vm}/status`, null, { status: 'Reconnecting' });
      await expect.poll(() => hub.state).toBe('Disconnected');
      expect(pushes).toHaveLength(1);
      expect((await send('GET', '/api/vms', nina)).body.code).toBe('mfa_enrollment_required');
      const held = await postJson(`${fx.server.url}/hubs/monitor/negotiate?negotiateVersion=1`, undefined, {
        authorization: `Bearer ${nina}`,
      });
      expect(held.status).toBe(401);
    } finally {
      await hub.stop();
      await send('PUT', `/api/organizations/${org}/require-mfa`, tokens.super, { requireMfa: false });
    }
  });
});
