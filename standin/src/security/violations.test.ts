// Clearing violations, lock timers running out on the service's clock, and violations the agents report.
import { describe, expect, it } from 'vitest';
import { getJson, useTestServer, type Json } from '../testing/server.ts';
import { findVmByCode } from '../workstations/store.ts';
import { latestAudit } from '../audit/store.ts';

const { server, tokens, send } = useTestServer({}, ['super', 'monitor']);

async function report(vmCode: string, type: string): Promise<Json> {
  const vm = findVmByCode(server.ctx.db, vmCode)!;
  const res = await send('POST', '/__sim/violations', null, { vmId: vm.id, type, severity: 'High' });
  expect(res.status).toBe(200);
  return res.body;
}

const outstanding = async (): Promise<Json[]> =>
  (await getJson(server, '/api/security-violations?cleared=false', tokens.super)).body;

describe('security violations', () => {
  it('a reported tamper attempt locks the machine, carries a readable snapshot and is audited', async () => {
    const v = await report('VM-0007', 'TamperAttempt');
    expect(v).toMatchObject({
      requiresLockout: true,
      violationLockoutEnabled: true,
      lockoutInEffect: true,
      clearedUtc: null,
    });
    expect(
      latestAudit(server.ctx.db, 5).find((e) => e.eventType === 'SecurityViolationReported')?.metadata,
    ).toMatchObject({
      violationId: v.id,
    });
    const shot = await fetch(
      `${server.url}/api/activity/screenshots/${encodeURIComponent(v.screenshotRef)}`,
      {
        headers: { authorization: `Bearer ${tokens.super}` },
      },
    );
    expect(shot.status).toBe(200);
    expect(shot.headers.get('content-type')).toBe('image/png');
  });

  it('follows the machine policy: maintenance mode or Violation lockout off means no notice', async () => {
    const vm = findVmByCode(server.ctx.db, 'VM-0009')!;
    const effective = (await getJson(server, `/api/monitoring-policies/vm/${vm.id}/effective`, tokens.super))
      .body;
    const put = await send('PUT', `/api/monitoring-policies/vm/${vm.id}`, tokens.super, {
      ...effective.toggles,
      violationLockout: false,
      version: effective.virtualMachineId === vm.id ? effective.version : 0,
    });
    expect(put.status).toBe(200);
    expect(await report('VM-0009', 'RemovalAttempt')).toMatchObject({
      requiresLockout: true,
      violationLockoutEnabled: false,
      lockoutInEffect: false,
    });
    // The demo's VM-0003 is in maintenance mode, which suppresses new locks.
    expect(await report('VM-0003', 'TamperAttempt')).toMatchObject({
      violationLockoutEnabled: false,
      lockoutInEffect: false,
    });
    // A kind that never locks stays unlocked whatever the policy.
    expect(await report('VM-0007', 'UnauthorizedApplication')).toMatchObject({
      requiresLockout: false,
      lockoutInEffect: false,
    });
  });

  it('clear lifts the lockout and is audited; a monitor may not clear; an unknown id is 404', async () => {
    const v = await report('VM-0007', 'TamperAttempt');
    expect((await send('POST', `/api/security-violations/${v.id}/clear`, tokens.monitor)).status).toBe(403);
    expect((await send('POST', '/api/security-violations/nope/clear', tokens.super)).status).toBe(404);
    expect((await send('POST', `/api/security-violations/${v.id}/clear`, tokens.super)).status).toBe(204);
    expect((await outstanding()).some((o) => o.id === v.id)).toBe(false);
    const all = (await getJson(server, '/api/security-violations', tokens.super)).body as Json[];
    expect(all.find((o) => o.id === v.id)).toMatchObject({ lockoutInEffect: false, autoClearUtc: null });
    const audit = latestAudit(server.ctx.db, 5).find((e) => e.eventType === 'SecurityViolationCleared');
    expect(audit?.metadata).toMatchObject({ violationId: v.id, lockoutReleased: true, reason: 'Cleared' });
    // A second clear changes nothing and is no error.
    expect((await send('POST', `/api/security-violations/${v.id}/clear`, tokens.super)).status).toBe(204);
  });

  it('a lock timer releases the lockout once the service clock passes it, not before', async () => {
    const v = await report('VM-0007', 'TamperAttempt');
    for (const minutes of [0, 30, '60', null]) {
      const bad = await send('POST', `/api/security-violations/${v.id}/lock-timer`, tokens.super, {
        minutes,
      });
      expect(bad.status, String(minutes)).toBe(400);
    }
    const set = await send('POST', `/api/security-violations/${v.id}/lock-timer`, tokens.super, {
      minutes: 60,
    });
    expect(set.status).toBe(204);
    const timed = (await outstanding()).find((o) => o.id === v.id);
    const due = Date.parse(timed.autoClearUtc) - server.ctx.sim.clock.now().getTime();
    expect(due).toBeGreaterThan(59 * 60_000);
    expect(due).toBeLessThanOrEqual(60 * 60_000);

    expect((await send('POST', '/__sim/clock/advance', null, { minutes: 59 })).body.released).toBe(0);
    expect((await outstanding()).some((o) => o.id === v.id)).toBe(true);
    expect((await send('POST', '/__sim/clock/advance', null, { minutes: 2 })).body.released).toBe(1);
    expect((await outstanding()).some((o) => o.id === v.id)).toBe(false);
    expect(
      latestAudit(server.ctx.db, 5).find((e) => e.eventType === 'SecurityViolationCleared')?.metadata,
    ).toMatchObject({
      violationId: v.id,
      reason: 'LockTimerElapsed',
    });
    // No lockout left to time.
    const late = await send('POST', `/api/security-violations/${v.id}/lock-timer`, tokens.super, {
      minutes: 15,
    });
    expect(late.status).toBe(409);
  });

  it('a simulation tick past the release time releases the lockout too', async () => {
    const v = await report('VM-0007', 'TamperAttempt');
    await send('POST', `/api/security-violations/${v.id}/lock-timer`, tokens.super, { minutes: 15 });
    const sim = server.ctx.sim;
    sim.setPaused({ status: true, breaks: true, violations: true });
    sim.tick(new Date(sim.clock.now().getTime() + 14 * 60_000));
    expect((await outstanding()).some((o) => o.id === v.id)).toBe(true);
    sim.tick(new Date(sim.clock.now().getTime() + 16 * 60_000));
    expect((await outstanding()).some((o) => o.id === v.id)).toBe(false);
  });
});
