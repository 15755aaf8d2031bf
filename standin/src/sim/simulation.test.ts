import { describe, expect, it } from 'vitest';
import { STEADY_VM_CODES, Simulation } from './simulation.ts';
import { useTestServer } from '../testing/server.ts';
import { runningBreaks } from '../breaks/store.ts';
import { allVms } from '../workstations/store.ts';
import { changeVmStatus } from '../workstations/events.ts';
import { seededRandom } from '../seed/random.ts';

const { server } = useTestServer();

/** A generator that replays the given values, then repeats the last. */
const scripted = (values: number[]): (() => number) => {
  let i = 0;
  return () => values[Math.min(i++, values.length - 1)]!;
};

describe('simulation', () => {
  it('reports a break that ran over once, then ends it; the events reach the hub', async () => {
    const pushed: { target: string; payload: { kind?: string } }[] = [];
    const real = server.ctx.hub.broadcast.bind(server.ctx.hub);
    server.ctx.hub.broadcast = (target, args, filter) => {
      pushed.push({ target, payload: args[0] as { kind?: string } });
      return real(target, args, filter);
    };
    // Status changes off; breaks run. The seeded break of VM 11 is running, 5 of 15 minutes in.
    const sim = new Simulation(() => server.ctx, scripted([0.99]));
    sim.setPaused({ status: true });
    const running = runningBreaks(server.ctx.db);
    expect(running).toHaveLength(2);
    const later = new Date(
      Date.parse(running.find((b) => b.overstay_notified === 0)!.started_utc) + 16 * 60_000,
    );

    sim.tick(later);
    expect(pushed.filter((p) => p.target === 'BreakChanged').map((p) => p.payload.kind)).toEqual([
      'Overstay',
    ]);
    sim.tick(later);
    expect(pushed.filter((p) => p.target === 'BreakChanged')).toHaveLength(1);

    const ender = new Simulation(() => server.ctx, scripted([0.0]));
    ender.setPaused({ status: true });
    ender.tick(later);
    // Both old breaks end; with the generator at zero a new one also starts somewhere.
    const stillRunning = runningBreaks(server.ctx.db).map((b) => b.id);
    expect(stillRunning.filter((id) => running.some((b) => b.id === id))).toEqual([]);
    expect(pushed.filter((p) => p.target === 'BreakChanged').map((p) => p.payload.kind)).toEqual([
      'Overstay',
      'Ended',
      'Ended',
      'Started',
    ]);
    expect(stillRunning).toHaveLength(1);
    server.ctx.hub.broadcast = real;
  });

  it('keeps the estate alive over a simulated hour: a steady share online, hiccups that pass, the demo machines up', () => {
    const all = {
      breaks: true,
      violations: true,
      messages: true,
      media: true,
      tolvane: true,
      installs: true,
    };
    const sim = new Simulation(() => server.ctx, seededRandom(7));
    sim.setPaused(all);
    const walk = allVms(server.ctx.db).filter(
      (v) => v.enrollment_state === 'Enrolled' && !STEADY_VM_CODES.has(v.vm_code),
    );
    const start = Date.now() + 120_000;
    const reconnectingFor = new Map<string, number>();
    const shares: number[] = [];
    const seen = new Set<string>();
    let longestHiccup = 0;
    // One tick every 10 seconds, as the service runs it.
    for (let t = 0; t < 360; t++) {
      const now = new Date(start + t * 10_000);
      sim.tick(now);
      const vms = allVms(server.ctx.db);
      for (const v of vms) {
        seen.add(v.status);
        const n = v.status === 'Reconnecting' ? (reconnectingFor.get(v.id) ?? 0) + 1 : 0;
        reconnectingFor.set(v.id, n);
        longestHiccup = Math.max(longestHiccup, n);
      }
      if (t % 6 === 5) shares.push(vms.filter((v) => v.status === 'Online').length / vms.length);
      expect(
        vms.filter((v) => STEADY_VM_CODES.has(v.vm_code) && v.status !== 'Online').map((v) => v.vm_code),
      ).toEqual([]);
    }
    // Sampled each minute, the connected share stays near the demo's own (17 of 28) and never collapses.
    expect(Math.min(...shares)).toBeGreaterThanOrEqual(0.5);
    expect(Math.max(...shares)).toBeLessThanOrEqual(0.8);
    // Reconnecting is a passing state: it settles within two ticks.
    expect(longestHiccup).toBeLessThanOrEqual(2);
    // The estate keeps its mix of statuses rather than settling on one.
    expect([...seen]).toEqual(
      expect.arrayContaining(['Online', 'Reconnecting', 'Offline', 'Error', 'AgentStopped']),
    );
    expect(walk.length).toBeGreaterThan(20);
  });

  it('leaves a demo machine where the control API put it', () => {
    const steady = allVms(server.ctx.db).find((v) => v.vm_code === 'VM-0001')!;
    changeVmStatus(server.ctx, steady.id, 'Reconnecting');
    const sim = new Simulation(() => server.ctx, scripted([0]));
    sim.setPaused({ breaks: true });
    for (let t = 0; t < 20; t++) sim.tick(new Date(Date.now() + 200_000 + t * 10_000));
    expect(allVms(server.ctx.db).find((v) => v.id === steady.id)!.status).toBe('Reconnecting');
  });
});
