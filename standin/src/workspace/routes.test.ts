import { describe, expect, it } from 'vitest';
import { PASSWORD, postJson, useTestServer, type Answer, type Json } from '../testing/server.ts';
import { capabilitiesFor } from '../viewing/store.ts';
import { effectiveToggles } from '../policies/store.ts';
import { insertSample } from '../activity/store.ts';

const { server, send } = useTestServer();

async function employeeToken(email = 'jane.doe@orvalis.test'): Promise<string> {
  const res = await postJson(`${server.url}/api/employee/auth/login`, { email, password: PASSWORD });
  expect(res.status).toBe(200);
  return ((await res.json()) as Json).accessToken;
}

const call = (token: string, method: string, path: string, body?: unknown): Promise<Answer> =>
  send(method, path, token, body);

const janeVm = (): string =>
  (
    server.ctx.db
      .prepare("SELECT virtual_machine_id AS v FROM employee_accounts WHERE id = 'emp-1'")
      .get() as {
      v: string;
    }
  ).v;

describe('own profile and picture', () => {
  it('sets, keeps and clears the job title and phone', async () => {
    const token = await employeeToken();
    const set = await call(token, 'PUT', '/api/employee/me', {
      displayName: '  Jane Q. Doe ',
      jobTitle: 'Lead',
      phone: '+1 555 0100',
    });
    expect(set.status).toBe(200);
    expect(set.body).toMatchObject({ displayName: 'Jane Q. Doe', jobTitle: 'Lead', phone: '+1 555 0100' });
    // Left out: kept. Empty: cleared.
    const kept = await call(token, 'PUT', '/api/employee/me', { displayName: 'Jane Doe' });
    expect(kept.body).toMatchObject({ jobTitle: 'Lead', phone: '+1 555 0100' });
    const cleared = await call(token, 'PUT', '/api/employee/me', {
      displayName: 'Jane Doe',
      jobTitle: '',
      phone: '  ',
    });
    expect(cleared.body).toMatchObject({ jobTitle: '', phone: null });
  });

  it.each([
    ['no name', { displayName: '  ' }, 400],
    ['a name with a direction override', { displayName: 'Jane\u202eDoe' }, 400],
    ['a phone with letters', { displayName: 'Jane', phone: 'call me' }, 400],
    ['a job title of the wrong type', { displayName: 'Jane', jobTitle: 5 }, 400],
  ])('refuses %s', async (_name, body, status) => {
    const token = await employeeToken();
    expect((await call(token, 'PUT', '/api/employee/me', body)).status).toBe(status);
  });

  it.each([
    ['a remote address', 'https://example.com/me.png', 400],
    ['a script address', 'javascript:alert(1)', 400],
    ['a non-image data address', 'data:text/html;base64,PGI+', 400],
    ['an oversized picture', `data:image/jpeg;base64,${'A'.repeat(400_000)}`, 413],
  ])('refuses %s as a picture', async (_name, avatarUrl, status) => {
    const token = await employeeToken();
    expect((await call(token, 'PUT', '/api/employee/me/avatar', { avatarUrl })).status).toBe(status);
  });

  it('stores an image data address and removes it with null', async () => {
    const token = await employeeToken();
    const picture = 'data:image/jpeg;base64,/9j/4AAQSkZJRg==';
    expect((await call(token, 'PUT', '/api/employee/me/avatar', { avatarUrl: picture })).body.avatarUrl).toBe(
      picture,
    );
    expect(
      (await call(token, 'PUT', '/api/employee/me/avatar', { avatarUrl: null })).body.avatarUrl,
    ).toBeNull();
  });
});

describe('consent', () => {
  it('records the grant time, keeps it on a repeat grant, and feeds the stream capabilities', async () => {
    const token = await employeeToken();
    const off = await call(token, 'PUT', '/api/employee/consent/remote-control', { granted: false });
    expect(off.body.remoteControlConsentGrantedUtc).toBeNull();
    expect(capabilitiesFor(server.ctx.db, janeVm()).remoteControlPermitted).toBe(false);

    const on = await call(token, 'PUT', '/api/employee/consent/remote-control', { granted: true });
    const grantedAt = on.body.remoteControlConsentGrantedUtc as string;
    expect(Date.now() - Date.parse(grantedAt)).toBeLessThan(60_000);
    const again = await call(token, 'PUT', '/api/employee/consent/remote-control', { granted: true });
    expect(again.body.remoteControlConsentGrantedUtc).toBe(grantedAt);
    // With consent back, the policy alone decides.
    expect(capabilitiesFor(server.ctx.db, janeVm()).remoteControlPermitted).toBe(
      effectiveToggles(server.ctx.db, janeVm()).remoteControl,
    );

    const mic = await call(token, 'PUT', '/api/employee/consent/microphone', { granted: false });
    expect(mic.body.microphoneConsentGrantedUtc).toBeNull();
    expect(mic.body.remoteControlConsentGrantedUtc).toBe(grantedAt);
  });

  it('refuses a body without a yes or no, and an unknown capability', async () => {
    const token = await employeeToken();
    expect((await call(token, 'PUT', '/api/employee/consent/audio', { granted: 'yes' })).status).toBe(400);
    expect((await call(token, 'PUT', '/api/employee/consent/camera', { granted: true })).status).toBe(404);
  });
});

describe('productivity and calendar', () => {
  it('sums the own machine over rolling days and groups the month by UTC day', async () => {
    const db = server.ctx.db;
    const vm = janeVm();
    db.prepare('DELETE FROM activity_samples WHERE vm_id = ?').run(vm);
    const now = Date.now();
    const sample = (capturedMs: number, seconds: number, app = 'devenv'): void => {
      insertSample(db, {
        vm_id: vm,
        captured_utc: new Date(capturedMs).toISOString(),
        application_name: app,
        url: null,
        window_title: null,
        task_label: null,
        duration_seconds: seconds,
        screenshot_ref: null,
      });
    };
    sample(now - 3600_000, 600);
    sample(now - 3600_000, 60, 'steam');
    sample(now - 30 * 3600_000, 300);
    // Another machine's time is not the employee's.
    const other = (db.prepare('SELECT id FROM vms WHERE id != ? LIMIT 1').get(vm) as { id: string }).id;
    insertSample(db, {
      vm_id: other,
      captured_utc: new Date(now - 60_000).toISOString(),
      application_name: 'devenv',
      url: null,
      window_title: null,
      task_label: null,
      duration_seconds: 9999,
      screenshot_ref: null,
    });
    const token = await employeeToken();
    const one = (await call(token, 'GET', '/api/employee/summary?days=1')).body;
    expect(one).toMatchObject({ totalSeconds: 660, productiveSeconds: 600, unproductiveSeconds: 60 });
    expect(one.topApplications[0]).toEqual({ applicationName: 'devenv', totalSeconds: 600 });
    expect((await call(token, 'GET', '/api/employee/summary?days=2')).body.totalSeconds).toBe(960);
    expect((await call(token, 'GET', '/api/employee/summary?days=0')).status).toBe(400);

    // The last second of a month and the first of the next fall on different days and months.
    const midnight = Date.UTC(2024, 2, 1);
    sample(midnight - 1000, 100);
    sample(midnight, 200);
    sample(Date.UTC(2024, 1, 29, 12), 50);
    const feb = (await call(token, 'GET', '/api/employee/calendar?year=2024&month=2')).body;
    expect(feb.days).toEqual([{ date: '2024-02-29T00:00:00.000Z', totalSeconds: 150 }]);
    const mar = (await call(token, 'GET', '/api/employee/calendar?year=2024&month=3')).body;
    expect(mar.days).toEqual([{ date: '2024-03-01T00:00:00.000Z', totalSeconds: 200 }]);
    expect((await call(token, 'GET', '/api/employee/calendar?year=2024&month=13')).status).toBe(400);
  });
});

describe('breaks', () => {
  it('starts and ends a break, telling administrators each time', async () => {
    const pushed: { target: string; payload: Json }[] = [];
    const hub = server.ctx.hub;
    const real = hub.broadcast.bind(hub);
    hub.broadcast = (target, args, filter) => {
      pushed.push({ target, payload: args[0] });
      return real(target, args, filter);
    };
    try {
      const token = await employeeToken();
      const none = await call(token, 'GET', '/api/employee/breaks/active');
      expect([none.status, none.text]).toEqual([200, '']);

      const started = await call(token, 'POST', '/api/employee/breaks/start', {
        plannedDurationSeconds: 900,
        reason: null,
      });
      expect(started.status).toBe(200);
      expect(started.body).toMatchObject({ plannedDurationSeconds: 900, endedUtc: null });
      expect((await call(token, 'GET', '/api/employee/breaks/active')).body.startedUtc).toBe(
        started.body.startedUtc,
      );
      const again = await call(token, 'POST', '/api/employee/breaks/start', { plannedDurationSeconds: 900 });
      expect(again.status).toBe(409);

      expect((await call(token, 'POST', '/api/employee/breaks/end')).status).toBe(200);
      expect((await call(token, 'GET', '/api/employee/breaks/active')).text).toBe('');
      expect((await call(token, 'POST', '/api/employee/breaks/end')).status).toBe(409);

      const events = pushed.filter((p) => p.target === 'BreakChanged').map((p) => p.payload);
      expect(events.map((e) => [e.kind, e.virtualMachineId, e.who])).toEqual([
        ['Started', janeVm(), 'Jane Doe'],
        ['Ended', janeVm(), 'Jane Doe'],
      ]);
    } finally {
      hub.broadcast = real;
    }
  });

  it.each([0, 59, 8 * 3600 + 1, 90.5, '900'])('refuses a planned length of %s', async (planned) => {
    const token = await employeeToken();
    const res = await call(token, 'POST', '/api/employee/breaks/start', { plannedDurationSeconds: planned });
    expect(res.status).toBe(400);
  });
});
