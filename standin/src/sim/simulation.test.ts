import { describe, expect, it } from 'vitest';
import { Simulation } from './simulation.ts';
import { useTestServer } from '../testing/server.ts';
import { runningBreaks } from '../breaks/store.ts';
import { allVms } from '../workstations/store.ts';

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

  it('changes one machine status along its transitions and keeps agents reporting', async () => {
    const before = new Map(allVms(server.ctx.db).map((v) => [v.id, v.status]));
    // At zero the first enrolled machine by name (DES-WS-01, online) takes its first transition.
    const sim = new Simulation(() => server.ctx, scripted([0]));
    sim.setPaused({ breaks: true });
    const now = new Date(Date.now() + 60_000);
    sim.tick(now);
    const after = allVms(server.ctx.db);
    const changed = after.filter((v) => v.status !== before.get(v.id));
    expect(changed.map((v) => [v.name, before.get(v.id), v.status])).toEqual([
      ['DES-WS-01', 'Online', 'Reconnecting'],
    ]);
    for (const v of after.filter((x) => x.status === 'Online'))
      expect(v.last_seen_utc).toBe(now.toISOString());
  });
});
