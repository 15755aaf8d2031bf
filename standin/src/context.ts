import type { FastifyInstance } from 'fastify';
import type { Db, Migration } from './db/database.ts';
import type { StandinSettings } from './settings.ts';
import type { TokenService } from './auth/tokens.ts';
import type { Throttle } from './auth/throttle.ts';
import type { SecretBox } from './auth/secret-box.ts';
import type { HubContribution, MonitorHub } from './hub/hub.ts';
import type { Outbox } from './mail/outbox.ts';
import type { FailureRules } from './http/failures.ts';
import type { SimulationControl } from './sim/clock.ts';

/** What every area's routes and store functions share. */
export interface AppContext {
  db: Db;
  settings: StandinSettings;
  tokens: TokenService;
  /** Seals secrets the service stores but must read back (single sign-on client secrets). */
  secrets: SecretBox;
  throttle: Throttle;
  hub: MonitorHub;
  outbox: Outbox;
  failures: FailureRules;
  sim: SimulationControl;
}

/**
 * One area of the service: its schema steps, its demo data, its routes and what it adds to the hub.
 * A new area is a folder `<area>/{area.ts, routes.ts, store.ts, seed.ts}` whose `area.ts` exports one of
 * these, plus one line in the list in `app.ts`.
 */
export interface Area {
  name: string;
  migrations?: Migration[];
  /** Fills the area's tables with the demo estate; runs in list order on a fresh or reset database. */
  seed?: (ctx: AppContext) => Promise<void> | void;
  /** Runs after every area's seed: bulk data the other seeds must not build on (a large estate's machines). */
  seedAfter?: (ctx: AppContext) => Promise<void> | void;
  routes?: (app: FastifyInstance, ctx: AppContext) => Promise<void> | void;
  /** Hub methods the area answers and the events it sends, with who may call or receive each. */
  hub?: HubContribution;
}
