// The filter's event history and its two settings (incident severity, event retention).
import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import type { AdminRow } from '../admin/store.ts';
import { visibleVmCondition } from '../workstations/store.ts';

export const eventMigrations: Migration[] = [
  {
    id: 'tolvane-events-1',
    sql: `CREATE TABLE tolvane_events (
      seq INTEGER PRIMARY KEY AUTOINCREMENT,
      id TEXT NOT NULL UNIQUE,
      occurred_utc TEXT NOT NULL,
      vm_id TEXT NOT NULL,
      employee_name TEXT,
      line TEXT NOT NULL,
      reason TEXT,
      result TEXT NOT NULL,
      kind TEXT NOT NULL,
      severity TEXT NOT NULL,
      severity_rank INTEGER NOT NULL,
      domain TEXT,
      security_violation_id TEXT
    );
    CREATE INDEX tolvane_events_time ON tolvane_events (occurred_utc);
    CREATE TABLE tolvane_log_settings (
      id INTEGER PRIMARY KEY CHECK (id = 1),
      notify_at_or_above TEXT NOT NULL,
      by_incident TEXT NOT NULL,
      retention_days INTEGER NOT NULL
    );`,
  },
];

export const SEVERITIES = ['Informational', 'Low', 'Medium', 'High', 'Critical'] as const;
export type Severity = (typeof SEVERITIES)[number];
export const RESULTS = ['Blocked', 'Alerted', 'Allowed'] as const;
export const KINDS = [
  'DnsQuery',
  'WebRequest',
  'FileTransfer',
  'GitHub',
  'Bypass',
  'Tamper',
  'Identity',
  'Application',
] as const;

export const severityRank = (s: Severity): number => SEVERITIES.indexOf(s);

/** The incident types the filter raises, with the severity each starts at. */
export const DEFAULT_INCIDENT_SEVERITIES: Readonly<Record<string, Severity>> = {
  DnsHighRiskServiceBlocked: 'High',
  DnsBlockedDomain: 'Low',
  DnsNewlyRegisteredDomain: 'Medium',
  BypassAttempt: 'Critical',
  TamperAttempt: 'Critical',
  FileTransferBlocked: 'Medium',
  DLPSensitiveUpload: 'High',
  GitHubUnapprovedOrganization: 'High',
  PersonalAccountSignIn: 'Medium',
  UnapprovedApplication: 'Low',
};

export const RETENTION = { min: 7, max: 365, presets: [7, 14, 30, 60, 90, 180, 365], initial: 30 } as const;

export interface EventInput {
  occurredUtc: string;
  vmId: string;
  employeeName: string | null;
  line: string;
  reason: string | null;
  result: (typeof RESULTS)[number];
  kind: string;
  severity: Severity;
  domain: string | null;
  securityViolationId: string | null;
}

export interface EventRecord {
  id: string;
  occurredUtc: string;
  employeeName: string | null;
  virtualMachineId: string;
  line: string;
  reason: string | null;
  result: string;
  kind: string;
  severity: string;
  securityViolationId: string | null;
}

interface EventRow {
  id: string;
  occurred_utc: string;
  vm_id: string;
  employee_name: string | null;
  line: string;
  reason: string | null;
  result: string;
  kind: string;
  severity: string;
  security_violation_id: string | null;
}

export function insertEvent(db: Db, e: EventInput): string {
  const id = randomUUID();
  db.prepare(
    `INSERT INTO tolvane_events (id, occurred_utc, vm_id, employee_name, line, reason, result, kind, severity,
       severity_rank, domain, security_violation_id)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  ).run(
    id,
    e.occurredUtc,
    e.vmId,
    e.employeeName,
    e.line,
    e.reason,
    e.result,
    e.kind,
    e.severity,
    severityRank(e.severity),
    e.domain,
    e.securityViolationId,
  );
  return id;
}

export interface EventFilter {
  vmId?: string;
  kind?: string;
  result?: string;
  minSeverity?: Severity;
  q?: string;
  /** Only events at or after this time. */
  since?: Date;
}

function where(admin: AdminRow, f: EventFilter): { sql: string; params: unknown[] } {
  const vis = visibleVmCondition(admin);
  const clauses = [`e.vm_id IN (SELECT v.id FROM vms v WHERE ${vis.sql})`];
  const params: unknown[] = [...vis.params];
  const add = (clause: string, value: unknown): void => {
    clauses.push(clause);
    params.push(value);
  };
  if (f.vmId) add('e.vm_id = ?', f.vmId);
  if (f.kind) add('e.kind = ?', f.kind);
  if (f.result) add('e.result = ?', f.result);
  if (f.minSeverity) add('e.severity_rank >= ?', severityRank(f.minSeverity));
  if (f.since) add('e.occurred_utc >= ?', f.since.toISOString());
  if (f.q) {
    const like = `%${f.q.replace(/[\\%_]/g, (c) => `\\${c}`)}%`;
    clauses.push(
      `(e.line LIKE ? ESCAPE '\\' OR e.reason LIKE ? ESCAPE '\\' OR e.employee_name LIKE ? ESCAPE '\\' OR e.domain LIKE ? ESCAPE '\\')`,
    );
    params.push(like, like, like, like);
  }
  return { sql: clauses.join(' AND '), params };
}

export function listEvents(
  db: Db,
  admin: AdminRow,
  f: EventFilter,
  page: number,
  pageSize: number,
): { items: EventRecord[]; totalCount: number } {
  const w = where(admin, f);
  const total = (
    db.prepare(`SELECT COUNT(*) AS n FROM tolvane_events e WHERE ${w.sql}`).get(...w.params) as { n: number }
  ).n;
  const rows = db
    .prepare(
      `SELECT e.* FROM tolvane_events e WHERE ${w.sql} ORDER BY e.occurred_utc DESC, e.seq DESC LIMIT ? OFFSET ?`,
    )
    .all(...w.params, pageSize, (page - 1) * pageSize) as EventRow[];
  return {
    totalCount: total,
    items: rows.map((r) => ({
      id: r.id,
      occurredUtc: r.occurred_utc,
      employeeName: r.employee_name,
      virtualMachineId: r.vm_id,
      line: r.line,
      reason: r.reason,
      result: r.result,
      kind: r.kind,
      severity: r.severity,
      securityViolationId: r.security_violation_id,
    })),
  };
}

export function summarise(
  db: Db,
  admin: AdminRow,
  vmId: string | undefined,
  since: Date,
): {
  total: number;
  blocked: number;
  alerted: number;
  allowed: number;
  topBlockedDomains: { domain: string; count: number }[];
} {
  const w = where(admin, { vmId, since });
  const counts = db
    .prepare(
      `SELECT e.result AS result, COUNT(*) AS n FROM tolvane_events e WHERE ${w.sql} GROUP BY e.result`,
    )
    .all(...w.params) as { result: string; n: number }[];
  const of = (r: string): number => counts.find((c) => c.result === r)?.n ?? 0;
  const top = db
    .prepare(
      `SELECT e.domain AS domain, COUNT(*) AS count FROM tolvane_events e
       WHERE ${w.sql} AND e.result = 'Blocked' AND e.domain IS NOT NULL
       GROUP BY e.domain ORDER BY count DESC, domain LIMIT 10`,
    )
    .all(...w.params) as { domain: string; count: number }[];
  return {
    total: counts.reduce((s, c) => s + c.n, 0),
    blocked: of('Blocked'),
    alerted: of('Alerted'),
    allowed: of('Allowed'),
    topBlockedDomains: top,
  };
}

/** Drops the events older than the retention; returns how many went. */
export function sweepEvents(db: Db, now: Date): number {
  const cutoff = new Date(now.getTime() - retentionDays(db) * 86_400_000).toISOString();
  return db.prepare('DELETE FROM tolvane_events WHERE occurred_utc < ?').run(cutoff).changes;
}

interface SettingsRow {
  notify_at_or_above: string;
  by_incident: string;
  retention_days: number;
}

function settingsRow(db: Db): SettingsRow {
  const row = db.prepare('SELECT * FROM tolvane_log_settings WHERE id = 1').get() as SettingsRow | undefined;
  return (
    row ?? {
      notify_at_or_above: 'High',
      by_incident: JSON.stringify(DEFAULT_INCIDENT_SEVERITIES),
      retention_days: RETENTION.initial,
    }
  );
}

function writeSettings(db: Db, row: SettingsRow): void {
  db.prepare(
    `INSERT INTO tolvane_log_settings (id, notify_at_or_above, by_incident, retention_days) VALUES (1, ?, ?, ?)
     ON CONFLICT (id) DO UPDATE SET notify_at_or_above = excluded.notify_at_or_above,
       by_incident = excluded.by_incident, retention_days = excluded.retention_days`,
  ).run(row.notify_at_or_above, row.by_incident, row.retention_days);
}

export interface SeverityPolicy {
  notifyAtOrAbove: Severity;
  byIncident: Record<string, Severity>;
}

export function severityPolicy(db: Db): SeverityPolicy {
  const row = settingsRow(db);
  return {
    notifyAtOrAbove: row.notify_at_or_above as Severity,
    byIncident: {
      ...DEFAULT_INCIDENT_SEVERITIES,
      ...(JSON.parse(row.by_incident) as Record<string, Severity>),
    },
  };
}

export function saveSeverityPolicy(db: Db, policy: SeverityPolicy): void {
  writeSettings(db, {
    ...settingsRow(db),
    notify_at_or_above: policy.notifyAtOrAbove,
    by_incident: JSON.stringify(policy.byIncident),
  });
}

export function retentionDays(db: Db): number {
  return settingsRow(db).retention_days;
}

export function saveRetentionDays(db: Db, days: number): void {
  writeSettings(db, { ...settingsRow(db), retention_days: days });
}
