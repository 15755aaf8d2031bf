import type { Area, AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { allVms } from '../workstations/store.ts';
import { DEFAULT_TOGGLES, maintenanceList, policyMigrations, saveVmToggles } from './store.ts';

/** Two machines with their own policy: one in maintenance mode, one with recording switched off. */
function seed(ctx: AppContext): void {
  const vms = allVms(ctx.db);
  const maintenance = vms[5 % Math.max(1, vms.length)];
  const quiet = vms[7 % Math.max(1, vms.length)];
  if (maintenance) saveVmToggles(ctx.db, maintenance.id, { ...DEFAULT_TOGGLES, maintenanceMode: true });
  if (quiet && quiet !== maintenance)
    saveVmToggles(ctx.db, quiet.id, { ...DEFAULT_TOGGLES, screenRecording: false });
}

export const policiesArea: Area = {
  name: 'policies',
  migrations: policyMigrations,
  seed,
  routes(app, ctx) {
    app.get('/api/monitoring-policies/maintenance', { preHandler: requireAdmin(ctx) }, async (request) =>
      maintenanceList(ctx.db, currentAdmin(request)),
    );
  },
};
