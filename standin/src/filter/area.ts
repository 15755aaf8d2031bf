import type { Area } from '../context.ts';
import { requireAdmin } from '../auth/guard.ts';
import { filterMigrations, setTolvaneEnabled, tolvaneEnabled } from './store.ts';

export const filterArea: Area = {
  name: 'filter',
  migrations: filterMigrations,
  seed: (ctx) => setTolvaneEnabled(ctx.db, true),
  routes(app, ctx) {
    app.get('/api/tolvane/status', { preHandler: requireAdmin(ctx) }, async () => ({
      enabled: tolvaneEnabled(ctx.db),
    }));
  },
};
