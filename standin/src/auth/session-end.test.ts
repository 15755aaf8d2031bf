import { describe, expect, it } from 'vitest';
import { HubConnectionBuilder, LogLevel } from '@microsoft/signalr';
import { setAdministratorStatus } from '../admin/store.ts';
import {
  ADMIN,
  PASSWORD,
  cookieFrom,
  getJson,
  postJson,
  signIn,
  useTestServer,
  type AdminSession,
  type TestServer,
} from '../testing/server.ts';
import { endAdministratorSessions } from './sessions.ts';

const { server } = useTestServer();

const post = (path: string, headers: Record<string, string>): Promise<Response> =>
  fetch(`${server.url}${path}`, { method: 'POST', headers });

/** Opens a monitor hub connection on the session's token; yields a promise of the error it closes with. */
async function hubOf(session: AdminSession): Promise<{ closed: Promise<string> }> {
  const c = new HubConnectionBuilder()
    .withUrl(`${server.url}/hubs/monitor`, { accessTokenFactory: () => session.accessToken })
    .configureLogging(LogLevel.None)
    .build();
  const closed = new Promise<string>((resolve) => c.onclose((e) => resolve(e?.message ?? 'closed')));
  await c.start();
  return { closed };
}

const reads = async (s: TestServer, session: AdminSession): Promise<number> =>
  (await getJson(s, '/api/vms', session.accessToken)).status;

describe('ending a session', () => {
  it.each([
    {
      how: 'signing out with the refresh cookie',
      end: (s: AdminSession) => post('/api/auth/logout', { cookie: s.cookie }),
      otherSessionLives: true,
    },
    {
      how: 'signing out with the access token alone',
      end: (s: AdminSession) => post('/api/auth/logout', { authorization: `Bearer ${s.accessToken}` }),
      otherSessionLives: true,
    },
    {
      how: 'presenting a spent refresh cookie again',
      end: async (s: AdminSession) => {
        await post('/api/auth/refresh', { cookie: s.cookie });
        await post('/api/auth/refresh', { cookie: s.cookie });
      },
      otherSessionLives: true,
    },
    {
      how: 'disabling the administrator',
      end: async () => {
        setAdministratorStatus(server.ctx.db, 'adm-admin', 'Disabled');
        endAdministratorSessions(server.ctx, 'adm-admin');
      },
      otherSessionLives: false,
    },
  ])('$how refuses its access tokens and closes its hub connections', async ({ end, otherSessionLives }) => {
    const session = await signIn(server, ADMIN.admin);
    const other = await signIn(server, ADMIN.admin);
    expect(await reads(server, session)).toBe(200);
    const { closed } = await hubOf(session);

    await end(session);
    expect(await closed).toMatch(/The session has ended/);
    expect(await reads(server, session)).toBe(401);
    expect(await reads(server, other)).toBe(otherSessionLives ? 200 : 401);
    setAdministratorStatus(server.ctx.db, 'adm-admin', 'Active');
  });

  it('a password change ends the other sessions of the account and keeps its own', async () => {
    const here = await signIn(server, ADMIN.adminNoRecordings);
    const elsewhere = await signIn(server, ADMIN.adminNoRecordings);
    const { closed: elsewhereClosed } = await hubOf(elsewhere);
    const changed = await postJson(
      `${server.url}/api/auth/change-password`,
      { currentPassword: PASSWORD, newPassword: 'A-new-password-42' },
      { authorization: `Bearer ${here.accessToken}`, cookie: here.cookie },
    );
    expect(changed.status).toBe(204);
    expect(await elsewhereClosed).toMatch(/The session has ended/);
    expect(await reads(server, elsewhere)).toBe(401);
    expect(await reads(server, here)).toBe(200);
    const renewed = await post('/api/auth/refresh', { cookie: here.cookie });
    expect(renewed.status).toBe(200);
    expect(cookieFrom(renewed, 'orvalis_refresh')).not.toBeNull();
  });
});
