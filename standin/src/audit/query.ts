// Reading the audit trail: the filters of the audit list and its export, newest first.
import type { Db } from '../db/database.ts';
import { badRequest } from '../http/errors.ts';
import { queryInt, queryTime } from '../http/validate.ts';
import { auditFromRow } from './store.ts';
import type { AuditEvent } from './store.ts';

export interface AuditFilter {
  virtualMachineId?: string;
  actorId?: string;
  eventType?: string;
  fromUtc?: string;
  toUtc?: string;
  /** Matched, case-insensitively, against the result, the source address and the metadata. */
  search?: string;
}

export const DEFAULT_AUDIT_PAGE_SIZE = 50;
export const MAX_AUDIT_PAGE_SIZE = 500;

function queryText(query: Record<string, unknown>, name: string): string | undefined {
  const raw = query[name];
  if (raw === undefined || raw === '') return undefined;
  if (typeof raw !== 'string') throw badRequest(`${name} must be given once.`);
  if (raw.length > 500) throw badRequest(`${name} is too long.`);
  return raw;
}

/** The filter part of the query; times are normalised so that they compare as stored. */
export function auditFilterFromQuery(rawQuery: unknown): AuditFilter {
  const query = (rawQuery ?? {}) as Record<string, unknown>;
  const filter: AuditFilter = {};
  const vm = queryText(query, 'virtualMachineId');
  const actor = queryText(query, 'actorId');
  const type = queryText(query, 'eventType');
  const search = queryText(query, 'search')?.trim();
  if (vm) filter.virtualMachineId = vm;
  if (actor) filter.actorId = actor;
  if (type) filter.eventType = type;
  if (search) filter.search = search;
  const none = new Date(NaN);
  const from = queryTime(query, 'fromUtc', none);
  const to = queryTime(query, 'toUtc', none);
  if (!Number.isNaN(from.getTime())) filter.fromUtc = from.toISOString();
  if (!Number.isNaN(to.getTime())) filter.toUtc = to.toISOString();
  return filter;
}

export function auditPagingFromQuery(rawQuery: unknown): { page: number; pageSize: number } {
  const page = queryInt(rawQuery, 'page', 1);
  const pageSize = Math.min(queryInt(rawQuery, 'pageSize', DEFAULT_AUDIT_PAGE_SIZE), MAX_AUDIT_PAGE_SIZE);
  return { page, pageSize };
}

function likePattern(text: string): string {
  return `%${text.replace(/[\\%_]/g, (c) => `\\${c}`)}%`;
}

// Every value is bound as a parameter; only fixed SQL fragments are joined.
function whereClause(filter: AuditFilter): { sql: string; params: unknown[] } {
  const parts: string[] = [];
  const params: unknown[] = [];
  if (filter.virtualMachineId) {
    parts.push('vm_id = ?');
    params.push(filter.virtualMachineId);
  }
  if (filter.actorId) {
    parts.push('actor_id = ?');
    params.push(filter.actorId);
  }
  if (filter.eventType) {
    parts.push('event_type = ?');
    params.push(filter.eventType);
  }
  if (filter.fromUtc) {
    parts.push('utc_timestamp >= ?');
    params.push(filter.fromUtc);
  }
  if (filter.toUtc) {
    parts.push('utc_timestamp <= ?');
    params.push(filter.toUtc);
  }
  if (filter.search) {
    const like = likePattern(filter.search);
    parts.push(
      "(result LIKE ? ESCAPE '\\' OR IFNULL(source_address, '') LIKE ? ESCAPE '\\' OR metadata LIKE ? ESCAPE '\\')",
    );
    params.push(like, like, like);
  }
  return { sql: parts.length ? `WHERE ${parts.join(' AND ')}` : '', params };
}

const NEWEST_FIRST = 'ORDER BY utc_timestamp DESC, seq DESC';

export interface AuditPage {
  items: AuditEvent[];
  totalCount: number;
  pageSize: number;
}

export function listAuditEvents(db: Db, filter: AuditFilter, page: number, pageSize: number): AuditPage {
  const where = whereClause(filter);
  const { n } = db.prepare(`SELECT COUNT(*) AS n FROM audit_events ${where.sql}`).get(...where.params) as {
    n: number;
  };
  const rows = db
    .prepare(`SELECT * FROM audit_events ${where.sql} ${NEWEST_FIRST} LIMIT ? OFFSET ?`)
    .all(...where.params, pageSize, (page - 1) * pageSize) as Parameters<typeof auditFromRow>[0][];
  return { items: rows.map(auditFromRow), totalCount: n, pageSize };
}

/** Every matching event, newest first, read lazily so a large export is not held twice. */
export function* iterateAuditEvents(db: Db, filter: AuditFilter): Generator<AuditEvent> {
  const where = whereClause(filter);
  const stmt = db.prepare(`SELECT * FROM audit_events ${where.sql} ${NEWEST_FIRST}`);
  for (const row of stmt.iterate(...where.params))
    yield auditFromRow(row as Parameters<typeof auditFromRow>[0]);
}
