// The simulation as the rest of the service sees it: its clock and its switches. Kept apart from the
// simulation's steps so that the shared context can name it without importing every area's events.

export interface SimulationSwitches {
  status: boolean;
  breaks: boolean;
  violations: boolean;
  messages: boolean;
  /** New recordings and screenshots from the agents (the cleanup runs whatever is paused). */
  media: boolean;
  /** The Tolvane filter's events. */
  tolvane: boolean;
  /** Installs held for approval and applications removed. */
  installs: boolean;
}

/** The service's clock: real time moved on by whatever tests and demos have skipped ahead. */
export class SimClock {
  private offsetMs = 0;

  now(): Date {
    return new Date(Date.now() + this.offsetMs);
  }

  advance(ms: number): Date {
    this.offsetMs += ms;
    return this.now();
  }

  reset(): void {
    this.offsetMs = 0;
  }
}

/** What the service and its control API ask of the running simulation. */
export interface SimulationControl {
  readonly clock: SimClock;
  readonly paused: SimulationSwitches;
  readonly running: boolean;
  start(tickMs: number): void;
  stop(): void;
  setPaused(parts: Partial<SimulationSwitches>): void;
  tick(now?: Date): void;
}
