import { randomUUID } from 'node:crypto';
import type { BreakSummary } from '../console.ts';
import type { Db, Migration } from '../db/database.ts';

export const breakMigrations: Migration[] = [
  {
    id: 'breaks-1',
    sql: `CREATE TABLE breaks (
      id TEXT PRIMARY KEY,
      vm_id TEXT NOT NULL REFERENCES vms (id) ON DELETE CASCADE,
      started_utc TEXT NOT NULL,
      planned_seconds INTEGER NOT NULL,
      ended_utc TEXT,
      overstay_notified INTEGER NOT NULL DEFAULT 0
    );
    CREATE INDEX breaks_vm ON breaks (vm_id, started_utc);
    CREATE UNIQUE INDEX breaks_one_running ON breaks (vm_id) WHERE ended_utc IS NULL;`,
  },
];

export interface BreakRow {
  id: string;
  vm_id: string;
  started_utc: string;
  planned_seconds: number;
  ended_utc: string | null;
  overstay_notified: number;
}

export type { BreakSummary };

export function runningBreak(db: Db, vmId: string): BreakRow | undefined {
  return db.prepare('SELECT * FROM breaks WHERE vm_id = ? AND ended_utc IS NULL').get(vmId) as
    BreakRow | undefined;
}

export function runningBreaks(db: Db): BreakRow[] {
  return db.prepare('SELECT * FROM breaks WHERE ended_utc IS NULL ORDER BY started_utc').all() as BreakRow[];
}

export function startBreak(db: Db, vmId: string, plannedSeconds: number, startedAt: Date): BreakRow {
  const row: BreakRow = {
    id: randomUUID(),
    vm_id: vmId,
    started_utc: startedAt.toISOString(),
    planned_seconds: plannedSeconds,
    ended_utc: null,
    overstay_notified: 0,
  };
  db.prepare(
    'INSERT INTO breaks (id, vm_id, started_utc, planned_seconds, ended_utc, overstay_notified) VALUES (?, ?, ?, ?, NULL, 0)',
  ).run(row.id, row.vm_id, row.started_utc, row.planned_seconds);
  return row;
}

export function endBreak(db: Db, id: string, endedAt: Date): void {
  db.prepare('UPDATE breaks SET ended_utc = ? WHERE id = ? AND ended_utc IS NULL').run(
    endedAt.toISOString(),
    id,
  );
}

/** Moves a running break's start back so that it has run `elapsedSeconds`, and marks the overstay as told. */
export function markOverstay(db: Db, id: string, startedUtc: string): void {
  db.prepare('UPDATE breaks SET overstay_notified = 1, started_utc = ? WHERE id = ?').run(startedUtc, id);
}

const seconds = (a: number, b: number): number => Math.max(0, Math.round((b - a) / 1000));

/**
 * One summary per given machine for the window [from, to]: time on break inside the window (a running
 * break counts up to now), breaks started inside it, and the running break as it stands now.
 */
export function breakSummaries(db: Db, vmIds: string[], from: Date, to: Date, now: Date): BreakSummary[] {
  const fromIso = from.toISOString();
  const toIso = to.toISOString();
  const rows = db
    .prepare('SELECT * FROM breaks WHERE started_utc <= ? AND (ended_utc IS NULL OR ended_utc >= ?)')
    .all(toIso, fromIso) as BreakRow[];
  const running = runningBreaks(db);
  const byVm = new Map<string, BreakRow[]>();
  for (const r of rows) byVm.set(r.vm_id, [...(byVm.get(r.vm_id) ?? []), r]);
  const runningByVm = new Map(running.map((r) => [r.vm_id, r]));
  return vmIds.map((vmId) => {
    let total = 0;
    let count = 0;
    for (const b of byVm.get(vmId) ?? []) {
      const start = Date.parse(b.started_utc);
      const end = b.ended_utc ? Date.parse(b.ended_utc) : now.getTime();
      total += seconds(Math.max(start, from.getTime()), Math.min(end, to.getTime()));
      if (start >= from.getTime() && start <= to.getTime()) count += 1;
    }
    const active = runningByVm.get(vmId);
    const elapsed = active ? seconds(Date.parse(active.started_utc), now.getTime()) : 0;
    return {
      virtualMachineId: vmId,
      totalBreakSeconds: total,
      breakCount: count,
      onBreak: active !== undefined,
      activeBreakStartedUtc: active?.started_utc ?? null,
      activeBreakPlannedSeconds: active?.planned_seconds ?? 0,
      activeBreakIsOverstay: active !== undefined && elapsed > active.planned_seconds,
    };
  });
}

export function insertBreak(
  db: Db,
  b: {
    vmId: string;
    startedUtc: string;
    plannedSeconds: number;
    endedUtc: string | null;
    overstayNotified: boolean;
  },
): void {
  db.prepare(
    'INSERT INTO breaks (id, vm_id, started_utc, planned_seconds, ended_utc, overstay_notified) VALUES (?, ?, ?, ?, ?, ?)',
  ).run(randomUUID(), b.vmId, b.startedUtc, b.plannedSeconds, b.endedUtc, b.overstayNotified ? 1 : 0);
}

/** One machine's breaks started inside [fromUtc, toUtc), oldest first. */
export function breaksStartedBetween(db: Db, vmId: string, fromUtc: string, toUtc: string): BreakRow[] {
  return db
    .prepare(
      'SELECT * FROM breaks WHERE vm_id = ? AND started_utc >= ? AND started_utc < ? ORDER BY started_utc',
    )
    .all(vmId, fromUtc, toUtc) as BreakRow[];
}
