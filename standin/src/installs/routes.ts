import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { recordAudit } from '../audit/store.ts';
import { currentAdmin } from '../access/request.ts';
import { MANAGERS, access, signedIn } from '../access/need.ts';
import { badRequest, conflict, notFound } from '../http/errors.ts';
import { canViewVm } from '../workstations/store.ts';
import { completeApprovedInstall } from './events.ts';
import {
  INSTALL_STATUSES,
  decideInstallRequest,
  getInstallRequest,
  machineInstallRequests,
  machineSoftware,
  pendingInstalls,
  softwareChanges,
  type InstallRequestRow,
  type InstallStatus,
  type SoftwareAppRow,
} from './store.ts';

const DAY_MS = 86_400_000;

function requestRecord(r: InstallRequestRow & { employee_name: string }): object {
  const rec: Record<string, unknown> = {
    id: r.id,
    processName: r.process_name,
    createdUtc: r.requested_utc,
    status: r.status,
  };
  if (r.publisher !== null) rec.publisher = r.publisher;
  if (r.file_path !== null) rec.filePath = r.file_path;
  if (r.employee_name !== '') rec.employeeName = r.employee_name;
  if (r.windows_user !== null) rec.windowsUser = r.windows_user;
  if (r.screenshot_ref !== null) rec.screenshotRef = r.screenshot_ref;
  return rec;
}

function appRecord(a: SoftwareAppRow): object {
  const rec: Record<string, unknown> = {
    id: a.id,
    name: a.name,
    removedUtc: a.removed_utc,
    fromBaseline: a.from_baseline === 1,
    firstSeenUtc: a.first_seen_utc,
  };
  if (a.publisher !== null) rec.publisher = a.publisher;
  if (a.version !== null) rec.version = a.version;
  return rec;
}

/** The machine of the path, refused as unknown unless the administrator may see it. */
function visibleVm(ctx: AppContext, request: FastifyRequest): string {
  const { id } = request.params as { id: string };
  if (!canViewVm(ctx.db, currentAdmin(request), id)) throw notFound('No such virtual machine.');
  return id;
}

/** The service's day (UTC) as "YYYY-MM-DD" with its bounds. */
function utcDay(now: Date): { date: string; fromUtc: string; toUtc: string } {
  const start = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate());
  return {
    date: new Date(start).toISOString().slice(0, 10),
    fromUtc: new Date(start).toISOString(),
    toUtc: new Date(start + DAY_MS).toISOString(),
  };
}

export async function installRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // The frame polls the pending list for everyone; deciding is for the manager roles.
  const guard = access(signedIn());
  const managers = access(signedIn({ roles: MANAGERS }));

  app.get('/api/install-requests/pending', guard, async (request) =>
    pendingInstalls(ctx.db, currentAdmin(request)),
  );

  app.get('/api/vms/:id/install-requests', guard, async (request) => {
    const vmId = visibleVm(ctx, request);
    const raw = (request.query as Record<string, unknown>).status;
    if (raw !== undefined && raw !== '' && !INSTALL_STATUSES.includes(raw as InstallStatus)) {
      throw badRequest('status must be Pending, Approved or Denied.');
    }
    const status = raw === undefined || raw === '' ? null : (raw as InstallStatus);
    return machineInstallRequests(ctx.db, vmId, status).map(requestRecord);
  });

  const decide = (decision: 'Approved' | 'Denied') => async (request: FastifyRequest) => {
    const admin = currentAdmin(request);
    const { requestId } = request.params as { requestId: string };
    const found = getInstallRequest(ctx.db, requestId);
    if (!found || !canViewVm(ctx.db, admin, found.vm_id)) throw notFound('No such install request.');
    const now = ctx.sim.clock.now();
    if (!decideInstallRequest(ctx.db, requestId, decision, admin.id, now.toISOString())) {
      throw conflict('This install has already been decided.');
    }
    if (decision === 'Approved') completeApprovedInstall(ctx, found, now);
    recordAudit(ctx.db, {
      eventType: decision === 'Approved' ? 'SoftwareInstallApproved' : 'SoftwareInstallDenied',
      actorId: admin.id,
      vmId: found.vm_id,
      sourceAddress: request.ip,
      at: now,
      metadata: { installRequestId: requestId, processName: found.process_name },
    });
    return { id: requestId, status: decision };
  };
  app.post('/api/install-requests/:requestId/approve', managers, decide('Approved'));
  app.post('/api/install-requests/:requestId/deny', managers, decide('Denied'));

  app.get('/api/vms/:id/software', guard, async (request) =>
    machineSoftware(ctx.db, visibleVm(ctx, request)).map(appRecord),
  );

  app.get('/api/vms/:id/software/daily', guard, async (request) => {
    const vmId = visibleVm(ctx, request);
    const day = utcDay(ctx.sim.clock.now());
    const changes = softwareChanges(ctx.db, vmId, day.fromUtc, day.toUtc);
    return {
      date: day.date,
      installed: changes.installed.map((a) => ({ name: a.name, publisher: a.publisher, version: a.version })),
      removed: changes.removed.map((a) => ({ name: a.name, publisher: a.publisher })),
    };
  });
}
