// The recordings and screenshots browsers: pages, playback bytes with ranges, day counts, single and bulk
// deletion (preview, then delete with the preview's as-of time and count) and the deletion jobs.

import type { FastifyInstance, FastifyReply, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import type { AdminRow } from '../admin/store.ts';
import type { DeletionOutcome, DeletionPreview, Screenshot } from '@console/media/types.ts';
import { recordAudit } from '../audit/store.ts';
import { categoriser, listRules } from '../activity/store.ts';
import { currentAdmin } from '../access/request.ts';
import { access, reads, signedIn, writes } from '../access/need.ts';
import { badRequest, notFound } from '../http/errors.ts';
import { bodyObject, checkStoredText, queryInt, requiredString } from '../http/validate.ts';
import { canViewVm } from '../workstations/store.ts';
import { readStored } from './files.ts';
import { removeMedia } from './retention.ts';
import { mediaByKey, type MediaKind, type MediaRow } from './store.ts';
import {
  jobById,
  screenshotByRef,
  screenshotCount,
  screenshotDays,
  screenshotPage,
  selectionRows,
  type Selection,
} from './browse-store.ts';
import { BULK_EVENT, JOB_THRESHOLD, jobRecord, queueJob, resumeJobs } from './jobs.ts';

const PAGE_MAX = 200;
const MAX_IDS = 10_000;
const MAX_OFFSET_MINUTES = 14 * 60;

const SINGLE_EVENT: Record<MediaKind, string> = {
  Recording: 'RecordingDeleted',
  Screenshot: 'ScreenshotDeleted',
};
const SELECTION_CHANGED = 'The selection changed. Review it and confirm again.';

type Query = Record<string, unknown>;

function visibleVm(ctx: AppContext, admin: AdminRow, vmId: string): string {
  if (!canViewVm(ctx.db, admin, vmId)) throw notFound('No such virtual machine.');
  return vmId;
}

function isoTime(raw: unknown, name: string): string {
  const d = typeof raw === 'string' && /^\d{4}-\d{2}-\d{2}T/.test(raw) ? new Date(raw) : new Date(NaN);
  if (Number.isNaN(d.getTime())) throw badRequest(`${name} must be an ISO-8601 time.`);
  return d.toISOString();
}

function optionalTime(source: Record<string, unknown>, name: string): string | null {
  const raw = source[name];
  return raw === undefined || raw === null || raw === '' ? null : isoTime(raw, name);
}

function window(source: Record<string, unknown>): { fromUtc: string | null; toUtc: string | null } {
  const fromUtc = optionalTime(source, 'fromUtc');
  const toUtc = optionalTime(source, 'toUtc');
  if ((fromUtc === null) !== (toUtc === null)) throw badRequest('fromUtc and toUtc go together.');
  if (fromUtc !== null && toUtc !== null && fromUtc >= toUtc)
    throw badRequest('fromUtc must be before toUtc.');
  return { fromUtc, toUtc };
}

/** The deletion selection of a preview or bulk delete, checked against what the caller may see and do. */
function selectionOf(
  ctx: AppContext,
  request: FastifyRequest,
  kind: MediaKind,
): Selection & { scope: string } {
  const admin = currentAdmin(request);
  const body = bodyObject(request.body);
  const vmId = visibleVm(ctx, admin, requiredString(body, 'vmId'));
  const scope = checkStoredText(requiredString(body, 'scope').trim(), 'scope');
  if (scope.length > 300) throw badRequest('scope must be at most 300 characters.');
  let ids: string[] | null = null;
  if (body.ids !== undefined && body.ids !== null) {
    if (!Array.isArray(body.ids) || body.ids.length === 0 || !body.ids.every((i) => typeof i === 'string'))
      throw badRequest('ids must list at least one id.');
    if (body.ids.length > MAX_IDS) throw badRequest(`ids may list at most ${MAX_IDS} ids.`);
    ids = body.ids as string[];
  }
  const range = kind === 'Screenshot' ? window(body) : { fromUtc: null, toUtc: null };
  if (ids !== null && range.fromUtc !== null) throw badRequest('Send either ids or a date range, not both.');
  return { kind, vmId, scope, ids, ...range };
}

function preview(ctx: AppContext, request: FastifyRequest, kind: MediaKind): DeletionPreview {
  const selection = selectionOf(ctx, request, kind);
  const asOfUtc = ctx.sim.clock.now().toISOString();
  const rows = selectionRows(ctx.db, selection, asOfUtc);
  return {
    count: rows.length,
    bytes: rows.reduce((s, r) => s + r.size_bytes, 0),
    asOfUtc,
    bytesEstimated: false,
  };
}

function bulkDelete(
  ctx: AppContext,
  request: FastifyRequest,
  reply: FastifyReply,
  kind: MediaKind,
): DeletionOutcome | FastifyReply {
  const selection = selectionOf(ctx, request, kind);
  const admin = currentAdmin(request);
  const body = bodyObject(request.body);
  const asOfUtc = isoTime(body.asOfUtc, 'asOfUtc');
  const expected = body.expectedCount;
  if (typeof expected !== 'number' || !Number.isSafeInteger(expected) || expected < 0)
    throw badRequest('expectedCount must be a whole number.');
  const rows = selectionRows(ctx.db, selection, asOfUtc);
  // What the administrator confirmed is no longer what would go: they must look again.
  if (rows.length !== expected) {
    return reply.code(409).send({
      outcome: 'SelectionChanged',
      count: rows.length,
      message: SELECTION_CHANGED,
      error: 'Conflict',
      code: 'selection_changed',
    });
  }
  if (rows.length === 0) return { outcome: 'NothingToDelete', count: 0, bytes: 0 };
  const bytes = rows.reduce((s, r) => s + r.size_bytes, 0);
  if (rows.length > JOB_THRESHOLD) {
    const jobId = queueJob(ctx, {
      kind,
      vmId: selection.vmId,
      actorId: admin.id,
      scope: selection.scope,
      rows,
    });
    return { outcome: 'Queued', count: rows.length, bytes, jobId };
  }
  const freed = removeMedia(ctx, rows);
  recordAudit(ctx.db, {
    eventType: BULK_EVENT[kind],
    actorId: admin.id,
    vmId: selection.vmId,
    sourceAddress: request.ip,
    metadata: { scope: selection.scope, count: rows.length, bytes: freed, asOfUtc },
    at: ctx.sim.clock.now(),
  });
  return { outcome: 'Deleted', count: rows.length, bytes: freed };
}

function deleteOne(ctx: AppContext, request: FastifyRequest, row: MediaRow): void {
  const admin = currentAdmin(request);
  removeMedia(ctx, [row]);
  recordAudit(ctx.db, {
    eventType: SINGLE_EVENT[row.kind],
    actorId: admin.id,
    vmId: row.vm_id,
    sourceAddress: request.ip,
    metadata: {
      id: row.kind === 'Recording' ? row.key : row.screenshot_ref,
      capturedUtc: row.captured_utc,
      bytes: row.size_bytes,
    },
    at: ctx.sim.clock.now(),
  });
}

/** Sends the file whole, or the one byte range asked for (video seeking). */
function sendMedia(request: FastifyRequest, reply: FastifyReply, row: MediaRow, bytes: Buffer): FastifyReply {
  reply.type(row.content_type).header('cache-control', 'private, no-store').header('accept-ranges', 'bytes');
  const range = request.headers.range;
  if (!range) return reply.send(bytes);
  const m = /^bytes=(\d*)-(\d*)$/.exec(range.trim());
  const size = bytes.length;
  let start = NaN;
  let end = NaN;
  if (m && (m[1] !== '' || m[2] !== '')) {
    if (m[1] === '') {
      start = Math.max(0, size - Number(m[2]));
      end = size - 1;
    } else {
      start = Number(m[1]);
      end = m[2] === '' ? size - 1 : Math.min(Number(m[2]), size - 1);
    }
  }
  if (!Number.isFinite(start) || !Number.isFinite(end) || start > end || start >= size) {
    return reply.code(416).header('content-range', `bytes */${size}`).send();
  }
  return reply
    .code(206)
    .header('content-range', `bytes ${start}-${end}/${size}`)
    .send(bytes.subarray(start, end + 1));
}

function screenshotRecord(
  row: ReturnType<typeof screenshotPage>[number],
  category: (s: NonNullable<typeof row.sample>) => string,
): Screenshot {
  const s = row.sample;
  return {
    id: row.media.screenshot_ref ?? row.media.key,
    capturedUtc: row.media.captured_utc,
    screenshotRef: row.media.screenshot_ref,
    category: s ? category(s) : 'Unknown',
    applicationName: s?.application_name ?? '',
    taskLabel: s?.task_label ?? '',
    windowTitle: s?.window_title ?? '',
    url: s?.url ?? '',
  };
}

export async function browseRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // Recordings belong to their section; screenshots have no tab of their own.
  const guard = access(signedIn());
  const readRecordings = access(reads('Recordings'));
  const deleteRecordings = access(writes('Recordings', { capability: 'DeleteRecordings' }));
  const deleteScreenshots = access(signedIn({ capability: 'DeleteScreenshots' }));
  resumeJobs(ctx);

  app.get<{ Params: { id: string } }>(
    '/api/recordings/:id/content',
    readRecordings,
    async (request, reply) => {
      const row = mediaByKey(ctx.db, request.params.id);
      if (!row || row.kind !== 'Recording' || !canViewVm(ctx.db, currentAdmin(request), row.vm_id))
        throw notFound('No such recording.');
      const bytes = readStored(ctx, row.stored_name);
      if (!bytes) throw notFound('The recording file is no longer stored.');
      return sendMedia(request, reply, row, bytes);
    },
  );

  app.delete<{ Params: { id: string } }>('/api/recordings/:id', deleteRecordings, async (request, reply) => {
    const admin = currentAdmin(request);
    const row = mediaByKey(ctx.db, request.params.id);
    if (!row || row.kind !== 'Recording' || !canViewVm(ctx.db, admin, row.vm_id))
      throw notFound('No such recording.');
    deleteOne(ctx, request, row);
    return reply.code(204).send();
  });

  app.post('/api/recordings/delete-preview', deleteRecordings, async (request) =>
    preview(ctx, request, 'Recording'),
  );
  app.post('/api/recordings/bulk-delete', deleteRecordings, async (request, reply) =>
    bulkDelete(ctx, request, reply, 'Recording'),
  );
  app.post('/api/screenshots/delete-preview', deleteScreenshots, async (request) =>
    preview(ctx, request, 'Screenshot'),
  );
  app.post('/api/screenshots/bulk-delete', deleteScreenshots, async (request, reply) =>
    bulkDelete(ctx, request, reply, 'Screenshot'),
  );

  app.get<{ Params: { vmId: string } }>('/api/vms/:vmId/screenshots/page', guard, async (request) => {
    const vmId = visibleVm(ctx, currentAdmin(request), request.params.vmId);
    const query = (request.query ?? {}) as Query;
    const page = queryInt(query, 'page', 1);
    const pageSize = Math.min(queryInt(query, 'pageSize', 100), PAGE_MAX);
    const { fromUtc, toUtc } = window(query);
    const category = categoriser(listRules(ctx.db));
    const rows = screenshotPage(ctx.db, vmId, fromUtc, toUtc, (page - 1) * pageSize, pageSize);
    return {
      items: rows.map((r) => screenshotRecord(r, category)),
      totalCount: screenshotCount(ctx.db, vmId, fromUtc, toUtc),
      pageSize,
    };
  });

  app.get<{ Params: { vmId: string } }>('/api/vms/:vmId/screenshots/days', guard, async (request) => {
    const vmId = visibleVm(ctx, currentAdmin(request), request.params.vmId);
    const raw = ((request.query ?? {}) as Query).utcOffsetMinutes;
    const offset = raw === undefined || raw === '' ? 0 : Number(raw);
    if (typeof raw === 'string' && !/^[+-]?\d+$/.test(raw))
      throw badRequest('utcOffsetMinutes must be a whole number.');
    if (!Number.isSafeInteger(offset) || Math.abs(offset) > MAX_OFFSET_MINUTES)
      throw badRequest(`utcOffsetMinutes must be from -${MAX_OFFSET_MINUTES} to ${MAX_OFFSET_MINUTES}.`);
    return screenshotDays(ctx.db, vmId, offset);
  });

  app.delete<{ Params: { vmId: string; id: string } }>(
    '/api/vms/:vmId/screenshots/:id',
    deleteScreenshots,
    async (request, reply) => {
      const admin = currentAdmin(request);
      const vmId = visibleVm(ctx, admin, request.params.vmId);
      const row = screenshotByRef(ctx.db, vmId, request.params.id);
      if (!row) throw notFound('No such screenshot.');
      deleteOne(ctx, request, row);
      return reply.code(204).send();
    },
  );

  app.get<{ Params: { jobId: string } }>('/api/data-retention/jobs/:jobId', guard, async (request) => {
    const job = jobById(ctx.db, request.params.jobId);
    if (!job || !canViewVm(ctx.db, currentAdmin(request), job.vm_id)) throw notFound('No such deletion job.');
    return jobRecord(job);
  });
}
