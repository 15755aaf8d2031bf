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

// How a connected machine goes down, with weights: mostly short hiccups that recover at once.
const GOING_DOWN: [string, number][] = [
  ['Reconnecting', 6],
  ['Offline', 2],
  ['Error', 1],
  ['AgentStopped', 1],
];
// How a machine that is down comes back: a stopped agent or an offline machine connects first.
const COMING_BACK: Record<string, string> = {
  Offline: 'Connecting',
  AgentStopped: 'Connecting',
  Error: 'Online',
};
// Passing states settle on their own within a tick or two, as an agent's reconnect would.
const SETTLING: Record<string, [string, number][]> = {
  Reconnecting: [
    ['Online', 8],
    ['Offline', 1],
  ],
  Connecting: [['Online', 1]],
};
const SETTLE_CHANCE = 0.6;
/** The share of the estate the walk keeps connected: the demo's own mix (17 of 28). */
export const ONLINE_SHARE = 0.6;
/**
 * The machines the demo's viewing scenarios rely on (the capability and consent mix): the walk leaves
 * them alone, so only a test or the control API takes them off line.
 */
export const STEADY_VM_CODES = new Set(['VM-0001', 'VM-0002', 'VM-0004', 'VM-0005']);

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
  /** Ticks each machine has spent in a passing state so far. */
  private readonly passing = new Map<string, number>();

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
    if (!this.paused.status) {
      this.settle(ctx, now);
      if (this.random() < 0.35) this.changeOneStatus(ctx, now);
    }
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

  /** The machines the walk may move: enrolled, and not one the demo relies on. */
  private walkable(ctx: AppContext): ReturnType<typeof allVms> {
    return allVms(ctx.db).filter((v) => v.enrollment_state === 'Enrolled' && !STEADY_VM_CODES.has(v.vm_code));
  }

  /** Passing states settle by chance on their first tick and always on their second. */
  private settle(ctx: AppContext, now: Date): void {
    for (const vm of this.walkable(ctx)) {
      const options = SETTLING[vm.status];
      if (!options) {
        this.passing.delete(vm.id);
        continue;
      }
      const ticks = (this.passing.get(vm.id) ?? 0) + 1;
      if (ticks < 2 && this.random() >= SETTLE_CHANCE) {
        this.passing.set(vm.id, ticks);
        continue;
      }
      this.passing.delete(vm.id);
      changeVmStatus(ctx, vm.id, this.pick(options), now);
    }
  }

  /**
   * One machine changes status, leaning back towards the estate's usual share online: above it a
   * connected machine goes down, below it one that is down comes back (an agent needing an update stays so).
   */
  private changeOneStatus(ctx: AppContext, now: Date): void {
    const vms = this.walkable(ctx);
    if (vms.length === 0) return;
    const online = vms.filter((v) => v.status === 'Online');
    const down = vms.filter((v) => v.status in COMING_BACK);
    const target = Math.round(vms.length * ONLINE_SHARE);
    const goDown = online.length > target || (online.length === target && this.random() < 0.5);
    const from = goDown || down.length === 0 ? online : down;
    if (from.length === 0) return;
    const vm = from[Math.floor(this.random() * from.length)]!;
    const next = vm.status === 'Online' ? this.pick(GOING_DOWN) : COMING_BACK[vm.status]!;
    changeVmStatus(ctx, vm.id, next, now);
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
