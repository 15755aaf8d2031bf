import type { Db, Migration } from '../db/database.ts';
import type { DailyReport } from './compose.ts';

export const reportMigrations: Migration[] = [
  {
    id: 'reports-1',
    sql: `CREATE TABLE daily_reports (
      vm_id TEXT NOT NULL REFERENCES vms (id) ON DELETE CASCADE,
      date TEXT NOT NULL,
      body TEXT NOT NULL,
      generated_utc TEXT NOT NULL,
      PRIMARY KEY (vm_id, date)
    );`,
  },
];

/** Keeps the newest report of a machine's day; generating again replaces it. */
export function saveReport(db: Db, report: DailyReport): void {
  db.prepare(
    `INSERT INTO daily_reports (vm_id, date, body, generated_utc) VALUES (?, ?, ?, ?)
     ON CONFLICT (vm_id, date) DO UPDATE SET body = excluded.body, generated_utc = excluded.generated_utc`,
  ).run(report.vmId, report.date, JSON.stringify(report), report.generatedUtc);
}

export function findReport(db: Db, vmId: string, date: string): DailyReport | undefined {
  const row = db.prepare('SELECT body FROM daily_reports WHERE vm_id = ? AND date = ?').get(vmId, date) as
    { body: string } | undefined;
  return row ? (JSON.parse(row.body) as DailyReport) : undefined;
}
