import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import type { AdminRow } from '../admin/store.ts';
import { exportableVmCondition, visibleVmCondition } from '../workstations/store.ts';

export const auditMigrations: Migration[] = [
  {
    id: 'audit-1',
    sql: `CREATE TABLE audit_events (
      seq INTEGER PRIMARY KEY AUTOINCREMENT,
      id TEXT NOT NULL UNIQUE,
      utc_timestamp TEXT NOT NULL,
      event_type TEXT NOT NULL,
      actor_id TEXT,
      vm_id TEXT,
      source_address TEXT,
      result TEXT NOT NULL,
      metadata TEXT NOT NULL DEFAULT '{}'
    );
    CREATE INDEX audit_events_time ON audit_events (utc_timestamp);
    CREATE INDEX audit_events_vm ON audit_events (vm_id);
    CREATE INDEX audit_events_actor ON audit_events (actor_id);`,
  },
];

export type AuditResult = 'Success' | 'Denied' | 'Failed' | 'Abandoned';

export interface AuditInput {
  eventType: string;
  actorId?: string | null;
  vmId?: string | null;
  sourceAddress?: string | null;
  result?: AuditResult;
  /** Free details; never put a password, token or code here. */
  metadata?: Record<string, unknown>;
  at?: Date;
}

export interface AuditEvent {
  id: string;
  utcTimestamp: string;
  eventType: string;
  actorId: string | null;
  vmId: string | null;
  sourceAddress: string | null;
  result: string;
  metadata: Record<string, unknown>;
}

/** Appends one event to the trail. Every area calls this for sign-ins, refusals and changes. */
export function recordAudit(db: Db, input: AuditInput): AuditEvent {
  const event: AuditEvent = {
    id: randomUUID(),
    utcTimestamp: (input.at ?? new Date()).toISOString(),
    eventType: input.eventType,
    actorId: input.actorId ?? null,
    vmId: input.vmId ?? null,
    sourceAddress: input.sourceAddress ?? null,
    result: input.result ?? 'Success',
    metadata: input.metadata ?? {},
  };
  db.prepare(
    `INSERT INTO audit_events (id, utc_timestamp, event_type, actor_id, vm_id, source_address, result, metadata)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
  ).run(
    event.id,
    event.utcTimestamp,
    event.eventType,
    event.actorId,
    event.vmId,
    event.sourceAddress,
    event.result,
    JSON.stringify(event.metadata),
  );
  return event;
}

interface AuditRow {
  id: string;
  utc_timestamp: string;
  event_type: string;
  actor_id: string | null;
  vm_id: string | null;
  source_address: string | null;
  result: string;
  metadata: string;
}

export function auditFromRow(r: AuditRow): AuditEvent {
  return {
    id: r.id,
    utcTimestamp: r.utc_timestamp,
    eventType: r.event_type,
    actorId: r.actor_id,
    vmId: r.vm_id,
    sourceAddress: r.source_address,
    result: r.result,
    metadata: JSON.parse(r.metadata) as Record<string, unknown>,
  };
}

/** Newest first; a small reader for tests and the control API (the audit page's query lives with its routes). */
export function latestAudit(db: Db, limit = 50): AuditEvent[] {
  const rows = db.prepare('SELECT * FROM audit_events ORDER BY seq DESC LIMIT ?').all(limit) as AuditRow[];
  return rows.map(auditFromRow);
}

export interface AuditFilter {
  virtualMachineId?: string;
  actorId?: string;
  eventType?: string;
  fromUtc?: string;
  toUtc?: string;
  /** Matched, case-insensitively, against the result, the source address and the metadata. */
  search?: string;
}

function likePattern(text: string): string {
  return `%${text.replace(/[\\%_]/g, (c) => `\\${c}`)}%`;
}

/**
 * Whose trail is read: an administrator sees the rows about no machine and the rows about machines they
 * may see; `null` reads every row (the service itself, the control API).
 */
export type AuditViewer = AdminRow | null;

// Every value is bound as a parameter; only fixed SQL fragments are joined.
function whereClause(
  filter: AuditFilter,
  viewer: AuditViewer,
  forExport = false,
): { sql: string; params: unknown[] } {
  const parts: string[] = [];
  const params: unknown[] = [];
  if (viewer && viewer.role !== 'SuperAdministrator') {
    // An export holds only the machines whose grant allows exporting, not every machine in view.
    const visible = forExport ? exportableVmCondition(viewer) : visibleVmCondition(viewer);
    parts.push(
      `(vm_id IS NULL OR EXISTS (SELECT 1 FROM vms v WHERE v.id = audit_events.vm_id AND ${visible.sql}))`,
    );
    params.push(...visible.params);
  }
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

export function listAuditEvents(
  db: Db,
  filter: AuditFilter,
  viewer: AuditViewer,
  page: number,
  pageSize: number,
): AuditPage {
  const where = whereClause(filter, viewer);
  const { n } = db.prepare(`SELECT COUNT(*) AS n FROM audit_events ${where.sql}`).get(...where.params) as {
    n: number;
  };
  const rows = db
    .prepare(`SELECT * FROM audit_events ${where.sql} ${NEWEST_FIRST} LIMIT ? OFFSET ?`)
    .all(...where.params, pageSize, (page - 1) * pageSize) as AuditRow[];
  return { items: rows.map(auditFromRow), totalCount: n, pageSize };
}

/** Every exportable matching event, newest first, read lazily so a large export is not held twice. */
export function* iterateAuditEvents(db: Db, filter: AuditFilter, viewer: AuditViewer): Generator<AuditEvent> {
  const where = whereClause(filter, viewer, true);
  const stmt = db.prepare(`SELECT * FROM audit_events ${where.sql} ${NEWEST_FIRST}`);
  for (const row of stmt.iterate(...where.params)) yield auditFromRow(row as AuditRow);
}

/** Administrators and machines by id, for naming them in the export. */
export function exportNames(db: Db): {
  actorName: (id: string) => string | undefined;
  vmName: (id: string) => string | undefined;
} {
  const admins = new Map(
    (
      db.prepare('SELECT id, display_name FROM administrators').all() as {
        id: string;
        display_name: string;
      }[]
    ).map((a) => [a.id, a.display_name]),
  );
  const vms = new Map(
    (db.prepare('SELECT id, name FROM vms').all() as { id: string; name: string }[]).map((v) => [
      v.id,
      v.name,
    ]),
  );
  return { actorName: (id) => admins.get(id), vmName: (id) => vms.get(id) };
}
