import type { Area } from '../context.ts';
import { releaseMediaRoot } from './files.ts';
import { mediaRoutes } from './routes.ts';
import { retentionRoutes } from './retention-routes.ts';
import { mediaControlRoutes } from './sim-routes.ts';
import { seedMedia } from './seed.ts';
import { mediaMigrations } from './store.ts';
import { browseMigrations } from './browse-store.ts';
import { browseRoutes } from './browse-routes.ts';

/** Recordings and screenshot files: the browsers, the archive sync's calls, retention and its cleanup. */
export const mediaArea: Area = {
  name: 'media',
  migrations: [...mediaMigrations, ...browseMigrations],
  seed: (ctx) => seedMedia(ctx),
  async routes(app, ctx) {
    await mediaRoutes(app, ctx);
    await retentionRoutes(app, ctx);
    await browseRoutes(app, ctx);
    mediaControlRoutes(app, ctx);
    app.addHook('onClose', async () => releaseMediaRoot(ctx));
  },
};
