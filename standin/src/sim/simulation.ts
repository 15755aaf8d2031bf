import type { AppContext } from '../context.ts';
import { SimClock, type SimulationControl, type SimulationSwitches } from './clock.ts';
import { beginBreak, finishBreak, overstayBreak } from '../breaks/events.ts';
import { runningBreak, runningBreaks } from '../breaks/store.ts';
import { changeVmStatus } from '../workstations/events.ts';
import { allVms, recordAgentReports } from '../workstations/store.ts';
import { releaseDueLockouts, reportRandomViolation } from '../security/events.ts';
import { allEmployees } from '../employees/store.ts';
import { addMessage } from '../messages/store.ts';
import { DEMO_LINES } from '../messages/seed.ts';
import { mediaTick } from '../media/events.ts';
import { simulateFilterEvents } from '../tolvane/events.ts';
import { sweepEvents } from '../tolvane/events-store.ts';
import { simulateSoftwareChange } from '../installs/events.ts';

// Where a machine's status goes next, with weights: mostly short hiccups that recover.
const NEXT: Record<string, [string, number][]> = {
  Online: [
    ['Reconnecting', 6],
    ['Offline', 2],
    ['Error', 1],
    ['AgentStopped', 1],
  ],
  Reconnecting: [
    ['Online', 8],
    ['Offline', 2],
  ],
  Connecting: [['Online', 1]],
  Offline: [['Connecting', 1]],
  Error: [['Online', 1]],
  AgentStopped: [['Connecting', 1]],
  UpdateRequired: [['UpdateRequired', 1]],
};

const RUNNING_BREAK_LIMIT = 4;
const PLANNED_MINUTES = [5, 10, 15];

export { SimClock, type SimulationSwitches } from './clock.ts';

/** How often a tick raises a new violation somewhere in the estate. */
const VIOLATION_CHANCE = 0.04;
/** How often a tick installs or removes software somewhere in the estate. */
const SOFTWARE_CHANGE_CHANCE = 0.02;

/**
 * The simulated estate: every tick the agents report in (last seen, CPU, memory), now and then a machine
 * changes status, and breaks start, run over and end, each with its hub event.
 */
export class Simulation implements SimulationControl {
  readonly paused: SimulationSwitches = {
    status: false,
    breaks: false,
    violations: false,
    messages: false,
    media: false,
    tolvane: false,
    installs: false,
  };
  readonly clock = new SimClock();
  private timer: NodeJS.Timeout | null = null;

  constructor(
    private readonly ctx: () => AppContext,
    private readonly random: () => number = Math.random,
  ) {}

  get running(): boolean {
    return this.timer !== null;
  }

  start(tickMs: number): void {
    this.stop();
    this.timer = setInterval(() => {
      try {
        this.tick();
      } catch (e) {
        process.stderr.write(`standin: simulation tick failed: ${String(e)}\n`);
      }
    }, tickMs);
    this.timer.unref();
  }

  stop(): void {
    if (this.timer) clearInterval(this.timer);
    this.timer = null;
  }

  setPaused(parts: Partial<SimulationSwitches>): void {
    Object.assign(this.paused, parts);
  }

  private pick<T>(items: [T, number][]): T {
    const total = items.reduce((s, [, w]) => s + w, 0);
    let r = this.random() * total;
    for (const [item, w] of items) if ((r -= w) < 0) return item;
    return items[items.length - 1]![0];
  }

  tick(now = this.clock.now()): void {
    const ctx = this.ctx();
    this.heartbeat(ctx, now);
    if (!this.paused.status && this.random() < 0.35) this.changeOneStatus(ctx, now);
    if (!this.paused.breaks) this.moveBreaks(ctx, now);
    // Lock timers run on the server whatever else is paused: an employee must never stay locked past one.
    releaseDueLockouts(ctx, now);
    if (!this.paused.violations && this.random() < VIOLATION_CHANCE)
      reportRandomViolation(ctx, this.random, now);
    if (!this.paused.messages && this.random() < 0.06) this.demoEmployeeWrites(ctx, now);
    mediaTick(ctx, this.random, now, !this.paused.media).catch((e: unknown) =>
      process.stderr.write(`standin: media tick failed: ${String(e)}\n`),
    );
    if (!this.paused.tolvane) simulateFilterEvents(ctx, this.random, now, !this.paused.violations);
    // Retention runs whatever is paused, like the lock timers.
    sweepEvents(ctx.db, now);
    if (!this.paused.installs && this.random() < SOFTWARE_CHANGE_CHANCE)
      simulateSoftwareChange(ctx, this.random, now);
  }

  /** A seeded employee who can sign in writes to the administrators. */
  private demoEmployeeWrites(ctx: AppContext, now: Date): void {
    const writers = allEmployees(ctx.db).filter((e) => e.id.startsWith('emp-') && e.status === 'Active');
    if (writers.length === 0) return;
    const who = writers[Math.floor(this.random() * writers.length)]!;
    const line = DEMO_LINES[Math.floor(this.random() * DEMO_LINES.length)]!;
    addMessage(ctx.db, who.id, 'Employee', line, null, null, now);
  }

  private heartbeat(ctx: AppContext, now: Date): void {
    const drift = (v: number | null, base: number): number =>
      Math.round(Math.min(99, Math.max(1, (v ?? base) + (this.random() - 0.5) * 12)) * 10) / 10;
    recordAgentReports(ctx.db, now, (vm) => ({
      cpu: drift(vm.cpu_percent, 25),
      memory: drift(vm.memory_percent, 50),
    }));
  }

  private changeOneStatus(ctx: AppContext, now: Date): void {
    const vms = allVms(ctx.db).filter((v) => v.enrollment_state === 'Enrolled');
    if (vms.length === 0) return;
    const vm = vms[Math.floor(this.random() * vms.length)]!;
    const options = NEXT[vm.status] ?? [['Online', 1]];
    const next = this.pick(options);
    if (next !== vm.status) changeVmStatus(ctx, vm.id, next, now);
  }

  private moveBreaks(ctx: AppContext, now: Date): void {
    for (const b of runningBreaks(ctx.db)) {
      const elapsed = (now.getTime() - Date.parse(b.started_utc)) / 1000;
      if (elapsed > b.planned_seconds && b.overstay_notified === 0) {
        overstayBreak(ctx, b.vm_id, now);
      } else if (
        elapsed > b.planned_seconds * 0.7 &&
        this.random() < (elapsed > b.planned_seconds ? 0.25 : 0.15)
      ) {
        finishBreak(ctx, b.vm_id, now);
      }
    }
    if (this.random() < 0.15 && runningBreaks(ctx.db).length < RUNNING_BREAK_LIMIT) {
      const candidates = allVms(ctx.db).filter((v) => v.status === 'Online' && !runningBreak(ctx.db, v.id));
      if (candidates.length === 0) return;
      const vm = candidates[Math.floor(this.random() * candidates.length)]!;
      const minutes = PLANNED_MINUTES[Math.floor(this.random() * PLANNED_MINUTES.length)]!;
      beginBreak(ctx, vm.id, minutes * 60, now);
    }
  }
}
