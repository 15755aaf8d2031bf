import type { AppContext } from '../context.ts';
import { allVms } from '../workstations/store.ts';
import { DEFAULT_TOGGLES, saveVmToggles } from './store.ts';

/** Two machines with their own policy: one in maintenance mode, one with recording switched off. */
export function seedPolicies(ctx: AppContext): void {
  const vms = allVms(ctx.db);
  const maintenance = vms[5 % Math.max(1, vms.length)];
  const quiet = vms[7 % Math.max(1, vms.length)];
  if (maintenance) saveVmToggles(ctx.db, maintenance.id, { ...DEFAULT_TOGGLES, maintenanceMode: true });
  if (quiet && quiet !== maintenance)
    saveVmToggles(ctx.db, quiet.id, { ...DEFAULT_TOGGLES, screenRecording: false });
}
