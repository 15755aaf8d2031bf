import type { AppContext } from '../context.ts';
import { setTolvaneEnabled } from './store.ts';

/** The web filter starts switched on. */
export function seedFilter(ctx: AppContext): void {
  setTolvaneEnabled(ctx.db, true);
}
