import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import type { AdminRow } from '../admin/store.ts';
import { capabilities } from '../admin/store.ts';
import { recordAudit } from '../audit/store.ts';
import { callerMay, currentAdmin } from '../access/request.ts';
import { access, reads, signedIn } from '../access/need.ts';
import { badRequest, forbidden, notFound } from '../http/errors.ts';
import { bodyObject, checkStoredText, queryInt, requiredString } from '../http/validate.ts';
import { canViewVm, getVm, visibleVmIds } from '../workstations/store.ts';
import { removeMedia } from './retention.ts';
import { intakePaused, serverSpace } from './intake.ts';
import {
  MEDIA_KINDS,
  lastSaved,
  markSaved,
  mediaByKey,
  pendingPage,
  pendingTotals,
  recordingsOf,
  savedUntil,
  unsavedUntil,
  type MediaKind,
  type MediaRow,
  type PendingCursor,
} from './store.ts';

const DEFAULT_LIMIT = 100;
const MAX_LIMIT = 500;
const MAX_RECEIPTS = 500;
const RECORDINGS_PAGE_MAX = 200;

type Query = Record<string, unknown>;

export function downloadPath(row: MediaRow): string {
  return row.kind === 'Recording'
    ? `/api/recordings/${encodeURIComponent(row.key)}/content`
    : `/api/activity/screenshots/${encodeURIComponent(row.screenshot_ref ?? '')}`;
}

function encodeCursor(row: MediaRow): string {
  return Buffer.from(JSON.stringify({ c: row.captured_utc, k: row.key })).toString('base64url');
}

function decodeCursor(raw: unknown): PendingCursor | null {
  if (raw === undefined || raw === '') return null;
  try {
    const parsed = JSON.parse(Buffer.from(String(raw), 'base64url').toString('utf8')) as {
      c?: unknown;
      k?: unknown;
    };
    if (typeof parsed.c === 'string' && typeof parsed.k === 'string')
      return { capturedUtc: parsed.c, key: parsed.k };
  } catch {
    // falls through to the refusal
  }
  throw badRequest('cursor is not valid; start again without one.');
}

function pendingItem(ctx: AppContext, row: MediaRow): object {
  const vm = getVm(ctx.db, row.vm_id);
  return {
    kind: row.kind,
    key: row.key,
    virtualMachineId: row.vm_id,
    employeeName: vm?.employee_name ?? '',
    vmName: vm?.name ?? '',
    capturedUtc: row.captured_utc,
    fileExtension: row.file_extension,
    sizeBytes: row.size_bytes,
    sha256: row.sha256,
    downloadPath: downloadPath(row),
  };
}

function listPending(ctx: AppContext, request: FastifyRequest): object {
  const query = (request.query ?? {}) as Query;
  const kind = query.kind;
  if (!MEDIA_KINDS.includes(kind as MediaKind)) throw badRequest('kind must be "Recording" or "Screenshot".');
  const limit = Math.min(queryInt(query, 'limit', DEFAULT_LIMIT), MAX_LIMIT);
  const after = decodeCursor(query.cursor);
  // Recordings are saved only by those who may open the Recordings section.
  const vmIds =
    kind === 'Recording' && !callerMay(request, 'Recordings')
      ? []
      : visibleVmIds(ctx.db, currentAdmin(request));
  const rows = pendingPage(ctx.db, kind as MediaKind, vmIds, after, limit + 1);
  const page = rows.slice(0, limit);
  const more = rows.length > limit;
  return {
    items: page.map((r) => pendingItem(ctx, r)),
    nextCursor: more ? encodeCursor(page[page.length - 1]!) : '',
  };
}

interface Receipt {
  kind: string;
  key: string;
  sizeBytes: number;
  sha256: string;
}

const SHA256_TEXT = /^[0-9a-f]{64}$/i;

/**
 * Marks media saved on a computer. A receipt proves the bytes: its size and digest must be those of the
 * stored file, or the item stays waiting (and is never swept). Every accepted receipt is audited with
 * the device that saved it.
 */
function receipts(ctx: AppContext, request: FastifyRequest): object {
  const body = bodyObject(request.body);
  const device = checkStoredText(requiredString(body, 'deviceName', 'deviceName').trim(), 'deviceName');
  if (device.length > 120) throw badRequest('deviceName must be at most 120 characters.');
  const items = body.items;
  if (!Array.isArray(items) || items.length === 0) throw badRequest('items must list at least one receipt.');
  if (items.length > MAX_RECEIPTS) throw badRequest(`items must list at most ${MAX_RECEIPTS} receipts.`);
  const admin = currentAdmin(request);
  const now = ctx.sim.clock.now();
  const rejected: string[] = [];
  let accepted = 0;
  ctx.db.transaction(() => {
    items.forEach((raw: unknown, i) => {
      const r = raw as Partial<Receipt> | null;
      if (
        !r ||
        typeof r !== 'object' ||
        typeof r.key !== 'string' ||
        typeof r.kind !== 'string' ||
        typeof r.sizeBytes !== 'number' ||
        !Number.isSafeInteger(r.sizeBytes) ||
        r.sizeBytes < 0 ||
        typeof r.sha256 !== 'string' ||
        !SHA256_TEXT.test(r.sha256)
      ) {
        rejected.push(
          `Receipt ${i + 1} is not valid: it needs kind, key, a whole sizeBytes and the file's sha256.`,
        );
        return;
      }
      const row = mediaByKey(ctx.db, r.key);
      if (!row || !canViewVm(ctx.db, admin, row.vm_id)) {
        rejected.push(`${r.key}: unknown key (it may have been deleted).`);
      } else if (row.kind !== r.kind) {
        rejected.push(`${r.key}: is a ${row.kind.toLowerCase()}, not a ${r.kind.toLowerCase()}.`);
      } else if (row.size_bytes !== r.sizeBytes) {
        rejected.push(
          `${r.key}: saved size ${r.sizeBytes} bytes differs from the stored ${row.size_bytes} bytes.`,
        );
      } else if (row.sha256 !== r.sha256.toLowerCase()) {
        rejected.push(
          `${r.key}: the saved file's digest differs from the stored file's; it stays on the server.`,
        );
      } else {
        markSaved(ctx.db, row.key, device, now);
        recordAudit(ctx.db, {
          eventType: 'MediaSavedToComputer',
          actorId: admin.id,
          vmId: row.vm_id,
          sourceAddress: request.ip,
          metadata: {
            deviceName: device,
            kind: row.kind,
            key: row.key,
            sizeBytes: row.size_bytes,
            sha256: row.sha256,
          },
          at: now,
        });
        accepted++;
      }
    });
  })();
  return { accepted, rejected };
}

function status(ctx: AppContext, request: FastifyRequest): object {
  const vmIds = visibleVmIds(ctx.db, currentAdmin(request));
  const totals = pendingTotals(ctx.db, vmIds);
  const space = serverSpace(ctx);
  const saved = lastSaved(ctx.db, vmIds);
  return {
    pendingRecordings: totals.recordings,
    pendingRecordingBytes: totals.recordingBytes,
    pendingScreenshotFiles: totals.screenshots,
    pendingScreenshotBytes: totals.screenshotBytes,
    oldestPendingUtc: totals.oldestUtc,
    intakePaused: intakePaused(ctx),
    serverFreeBytes: space.freeBytes,
    serverTotalBytes: space.totalBytes,
    lastSavedUtc: saved?.utc ?? null,
    lastSavedDevice: saved?.device ?? null,
  };
}

function visibleVm(ctx: AppContext, admin: AdminRow, vmId: string): string {
  if (!canViewVm(ctx.db, admin, vmId)) throw notFound('No such virtual machine.');
  return vmId;
}

const CLEAR_EVENT: Record<MediaKind, string> = {
  Recording: 'RecordingsBulkDeleted',
  Screenshot: 'ScreenshotsBulkDeleted',
};
const DELETE_PERMISSION: Record<MediaKind, string> = {
  Recording: 'DeleteRecordings',
  Screenshot: 'DeleteScreenshots',
};

/**
 * Removes a machine's media captured until `asOfUtc` that a computer has saved; what is not saved stays.
 * Each kind is cleared only with its delete permission.
 */
function clearMachine(ctx: AppContext, request: FastifyRequest<{ Params: { vmId: string } }>): object {
  const admin = currentAdmin(request);
  const vmId = visibleVm(ctx, admin, request.params.vmId);
  const held = new Set(capabilities(ctx.db, admin));
  const kinds = MEDIA_KINDS.filter((k) => held.has(DELETE_PERMISSION[k]));
  if (kinds.length === 0) throw forbidden('You do not have permission to delete recordings or screenshots.');
  const raw = requiredString(bodyObject(request.body), 'asOfUtc', 'asOfUtc');
  const asOf = /^\d{4}-\d{2}-\d{2}T/.test(raw) ? new Date(raw) : new Date(NaN);
  if (Number.isNaN(asOf.getTime())) throw badRequest('asOfUtc must be an ISO-8601 time.');
  const now = ctx.sim.clock.now();
  // Nothing captured after this moment can have been meant, whatever the caller's clock says.
  const until = new Date(Math.min(asOf.getTime(), now.getTime())).toISOString();
  const cleared: Record<MediaKind, { count: number; bytes: number }> = {
    Recording: { count: 0, bytes: 0 },
    Screenshot: { count: 0, bytes: 0 },
  };
  for (const kind of kinds) {
    const rows = savedUntil(ctx.db, vmId, kind, until);
    const bytes = removeMedia(ctx, rows);
    cleared[kind] = { count: rows.length, bytes };
    if (rows.length > 0) {
      recordAudit(ctx.db, {
        eventType: CLEAR_EVENT[kind],
        actorId: admin.id,
        vmId,
        sourceAddress: request.ip,
        metadata: { scope: 'saved to a computer, then cleared', count: rows.length, bytes, asOfUtc: until },
        at: now,
      });
    }
  }
  return {
    recordingsCleared: cleared.Recording.count,
    screenshotsCleared: cleared.Screenshot.count,
    recordingBytes: cleared.Recording.bytes,
    screenshotBytes: cleared.Screenshot.bytes,
    recordingsNotSaved: unsavedUntil(ctx.db, vmId, 'Recording', until),
    screenshotFilesNotSaved: unsavedUntil(ctx.db, vmId, 'Screenshot', until),
  };
}

function recordingRecord(row: MediaRow): object {
  return {
    id: row.key,
    startedUtc: row.captured_utc,
    durationSeconds: row.duration_seconds ?? 0,
    sizeBytes: row.size_bytes,
    kind: row.recording_kind ?? 'Scheduled',
  };
}

export async function mediaRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // The archive sync runs for every administrator in the desktop host.
  const guard = access(signedIn());
  app.get('/api/media-archive/pending', guard, async (request) => listPending(ctx, request));
  app.post('/api/media-archive/receipts', guard, async (request) => receipts(ctx, request));
  app.get('/api/media-archive/status', guard, async (request) => status(ctx, request));
  app.post<{ Params: { vmId: string } }>('/api/vms/:vmId/media/clear', guard, async (request) =>
    clearMachine(ctx, request),
  );

  app.get<{ Params: { vmId: string } }>(
    '/api/vms/:vmId/recordings/page',
    access(reads('Recordings')),
    async (request) => {
      const vmId = visibleVm(ctx, currentAdmin(request), request.params.vmId);
      const query = (request.query ?? {}) as Query;
      const page = queryInt(query, 'page', 1);
      const pageSize = Math.min(queryInt(query, 'pageSize', 100), RECORDINGS_PAGE_MAX);
      const all = recordingsOf(ctx.db, vmId);
      return {
        items: all.slice((page - 1) * pageSize, page * pageSize).map(recordingRecord),
        totalCount: all.length,
        pageSize,
      };
    },
  );
}
