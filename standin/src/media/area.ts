import type { Area } from '../context.ts';
import { releaseMediaRoot } from './files.ts';
import { mediaRoutes } from './routes.ts';
import { retentionRoutes } from './retention-routes.ts';
import { mediaControlRoutes } from './sim-routes.ts';
import { seedMedia } from './seed.ts';
import { mediaMigrations } from './store.ts';

/** Recordings and screenshot files: the archive sync's calls, retention and its cleanup. */
export const mediaArea: Area = {
  name: 'media',
  migrations: mediaMigrations,
  seed: (ctx) => seedMedia(ctx),
  async routes(app, ctx) {
    await mediaRoutes(app, ctx);
    await retentionRoutes(app, ctx);
    mediaControlRoutes(app, ctx);
    app.addHook('onClose', async () => releaseMediaRoot(ctx));
  },
};
