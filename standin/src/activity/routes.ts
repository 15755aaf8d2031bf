import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import type { AdminRow } from '../admin/store.ts';
import { currentAdmin } from '../access/request.ts';
import { access, signedIn } from '../access/need.ts';

import { badRequest, notFound } from '../http/errors.ts';
import { queryInt, queryTime } from '../http/validate.ts';
import { canViewVm, visibleVmIds } from '../workstations/store.ts';
import { violationShotVisible } from '../security/store.ts';
import { installShotVisible } from '../installs/store.ts';
import { screenshotPng } from './screenshot.ts';
import { mediaByShotRef } from '../media/store.ts';
import { readStored } from '../media/files.ts';
import {
  ACTIVITY_CATEGORIES,
  categoriser,
  listRules,
  sampleByShot,
  samplesIn,
  type ActivityCategory,
  type SampleRow,
} from './store.ts';
import { summarise } from './summary.ts';
import { ruleRoutes } from './rules-routes.ts';

const MAX_PAGE_SIZE = 200;
const DEFAULT_PAGE_SIZE = 25;
const MAX_TOP_APPLICATIONS = 50;
const SHOT_REF = /^[A-Za-z0-9_-]{1,80}$/;

type Query = Record<string, unknown>;

function text(query: Query, name: string): string | null {
  const raw = query[name];
  return typeof raw === 'string' && raw !== '' ? raw : null;
}

/** The machine asked for, refused unless the administrator may see it. */
function visibleVm(ctx: AppContext, admin: AdminRow, vmId: string): string {
  if (!canViewVm(ctx.db, admin, vmId)) throw notFound('No such virtual machine.');
  return vmId;
}

function window(query: Query): { fromUtc: string | null; toUtc: string | null } {
  const from = text(query, 'fromUtc') ? queryTime(query, 'fromUtc', new Date(0)) : null;
  const to = text(query, 'toUtc') ? queryTime(query, 'toUtc', new Date()) : null;
  if (from && to && from.getTime() > to.getTime()) throw badRequest('fromUtc must not be after toUtc.');
  return { fromUtc: from?.toISOString() ?? null, toUtc: to?.toISOString() ?? null };
}

function sampleRecord(sample: SampleRow, category: ActivityCategory): object {
  const rec: Record<string, unknown> = {
    id: sample.id,
    capturedUtc: sample.captured_utc,
    applicationName: sample.application_name,
    category,
    durationSeconds: sample.duration_seconds,
  };
  if (sample.url !== null) rec.url = sample.url;
  if (sample.window_title !== null) rec.windowTitle = sample.window_title;
  if (sample.task_label !== null) rec.taskLabel = sample.task_label;
  if (sample.screenshot_ref !== null) rec.screenshotRef = sample.screenshot_ref;
  return rec;
}

function listActivity(ctx: AppContext, request: FastifyRequest): object {
  const query = (request.query ?? {}) as Query;
  const vmId = text(query, 'vmId');
  if (!vmId) throw badRequest('vmId is required.');
  const category = text(query, 'category');
  if (category !== null && !ACTIVITY_CATEGORIES.includes(category as ActivityCategory)) {
    throw badRequest('category must be Productive, Neutral, Unproductive or Unknown.');
  }
  const page = queryInt(query, 'page', 1);
  const pageSize = Math.min(queryInt(query, 'pageSize', DEFAULT_PAGE_SIZE), MAX_PAGE_SIZE);
  const samples = samplesIn(ctx.db, {
    vmIds: [visibleVm(ctx, currentAdmin(request), vmId)],
    ...window(query),
  });
  const categorise = categoriser(listRules(ctx.db));
  const categorised = samples.map((s) => ({ sample: s, category: categorise(s) }));
  const matching = category ? categorised.filter((c) => c.category === category) : categorised;
  const items = matching
    .slice((page - 1) * pageSize, page * pageSize)
    .map((c) => sampleRecord(c.sample, c.category));
  return { items, totalCount: matching.length, pageSize };
}

function activitySummary(ctx: AppContext, request: FastifyRequest): object {
  const query = (request.query ?? {}) as Query;
  const admin = currentAdmin(request);
  const vmId = text(query, 'vmId');
  const vmIds = vmId ? [visibleVm(ctx, admin, vmId)] : visibleVmIds(ctx.db, admin);
  const top = text(query, 'topApplications')
    ? Math.min(queryInt(query, 'topApplications', 1), MAX_TOP_APPLICATIONS)
    : 0;
  const samples = samplesIn(ctx.db, { vmIds, ...window(query) });
  return summarise(samples, categoriser(listRules(ctx.db)), top);
}

export async function activityRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // Read across the console (the dashboard, the employee and machine drawers), so no tab gates it.
  const guard = access(signedIn());
  app.get('/api/activity', guard, async (request) => listActivity(ctx, request));
  app.get('/api/activity/summary', guard, async (request) => activitySummary(ctx, request));
  await ruleRoutes(app, ctx);

  app.get('/api/activity/screenshots/:ref', guard, async (request, reply) => {
    const { ref } = request.params as { ref: string };
    const admin = currentAdmin(request);
    // Activity samples, violations and install requests share one store of snapshots; any may own the
    // reference.
    const sample = SHOT_REF.test(ref) ? sampleByShot(ctx.db, ref) : undefined;
    const visible =
      (sample !== undefined && canViewVm(ctx.db, admin, sample.vm_id)) ||
      (SHOT_REF.test(ref) &&
        (violationShotVisible(ctx.db, admin, ref) || installShotVisible(ctx.db, admin, ref)));
    if (!visible) throw notFound('No such screenshot.');
    if (sample !== undefined) {
      // A sample's image is the stored upload; once cleared or swept, the sample stays without it.
      const stored = mediaByShotRef(ctx.db, ref);
      const bytes = stored ? readStored(ctx, stored.stored_name) : null;
      if (!stored || !bytes) throw notFound('The screenshot image is no longer stored.');
      return reply.type(stored.content_type).header('cache-control', 'private, max-age=300').send(bytes);
    }
    return reply.type('image/png').header('cache-control', 'private, max-age=300').send(screenshotPng(ref));
  });
}
