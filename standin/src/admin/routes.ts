import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { recordAudit } from '../audit/store.ts';
import { badRequest, forbidden } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import { acceptedAvatarUrl } from './avatar.ts';
import {
  administratorRecord,
  allAdministrators,
  capabilities,
  getAdmin,
  ownAdministratorRecord,
  setAdministratorAvatar,
  tabPermissions,
} from './store.ts';

export async function adminRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // The signed-in administrator's own reads stay reachable while a password change is pending.
  const own = { preHandler: requireAdmin(ctx, { allowPendingPasswordChange: true }) };

  app.get('/api/administrators/me', own, async (request) =>
    ownAdministratorRecord(ctx.db, currentAdmin(request)),
  );

  app.put('/api/administrators/me/avatar', { preHandler: requireAdmin(ctx) }, async (request) => {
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

  app.get('/api/tab-permissions/me', own, async (request) => tabPermissions(ctx.db, currentAdmin(request)));

  // The administrator list, for Super Administrators and holders of the Administrators tab.
  app.get('/api/administrators', { preHandler: requireAdmin(ctx) }, async (request) => {
    const admin = currentAdmin(request);
    const tab = tabPermissions(ctx.db, admin).find((p) => p.tab === 'Administrators');
    if (admin.role !== 'SuperAdministrator' && (!tab || tab.level === 'None')) {
      throw forbidden('You do not have access to the administrator list.');
    }
    return allAdministrators(ctx.db).map(administratorRecord);
  });
}
