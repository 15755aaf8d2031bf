import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, currentAdminCaller } from '../access/request.ts';
import { access, reads, signedIn } from '../access/need.ts';
import { recordAudit } from '../audit/store.ts';
import { badRequest } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import { acceptedAvatarUrl } from './avatar.ts';
import {
  administratorRecord,
  allAdministrators,
  capabilities,
  getAdmin,
  ownAdministratorRecord,
  setAdministratorAvatar,
} from './store.ts';

export async function adminRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // The signed-in administrator's own reads stay reachable while a password change is pending.
  const own = access(signedIn({ pending: true }));

  app.get('/api/administrators/me', own, async (request) =>
    ownAdministratorRecord(ctx.db, currentAdmin(request)),
  );

  app.put('/api/administrators/me/avatar', access(signedIn()), async (request) => {
    const admin = currentAdmin(request);
    const body = bodyObject(request.body);
    if (!('avatarUrl' in body))
      throw badRequest('avatarUrl is required (null removes the picture).', 'invalid_avatar');
    const avatarUrl = acceptedAvatarUrl(body.avatarUrl);
    setAdministratorAvatar(ctx.db, admin.id, avatarUrl);
    recordAudit(ctx.db, {
      eventType: 'ConfigurationChanged',
      actorId: admin.id,
      sourceAddress: request.ip,
      metadata: { setting: 'ProfilePicture', change: avatarUrl === null ? 'Removed' : 'Updated' },
    });
    return ownAdministratorRecord(ctx.db, getAdmin(ctx.db, admin.id)!);
  });

  app.get('/api/administrators/me/capabilities', own, async (request) => ({
    capabilities: capabilities(ctx.db, currentAdmin(request)),
  }));

  // The levels as they hold for this caller: stored levels bounded by what the role may have at all.
  app.get('/api/tab-permissions/me', own, async (request) =>
    [...currentAdminCaller(request).tabs].map(([tab, level]) => ({ tab, level })),
  );

  // The administrator list, for Super Administrators and holders of the Administrators tab.
  app.get('/api/administrators', access(reads('Administrators')), async () =>
    allAdministrators(ctx.db).map(administratorRecord),
  );
}
