import type { Db, Migration } from '../db/database.ts';

export const filterMigrations: Migration[] = [
  {
    id: 'filter-1',
    sql: `CREATE TABLE tolvane_settings (
      id INTEGER PRIMARY KEY CHECK (id = 1),
      enabled INTEGER NOT NULL,
      updated_utc TEXT
    );`,
  },
];

export function tolvaneEnabled(db: Db): boolean {
  const row = db.prepare('SELECT enabled FROM tolvane_settings WHERE id = 1').get() as
    { enabled: number } | undefined;
  return row?.enabled === 1;
}

export function setTolvaneEnabled(db: Db, enabled: boolean, now = new Date()): void {
  db.prepare(
    `INSERT INTO tolvane_settings (id, enabled, updated_utc) VALUES (1, ?, ?)
     ON CONFLICT (id) DO UPDATE SET enabled = excluded.enabled, updated_utc = excluded.updated_utc`,
  ).run(enabled ? 1 : 0, now.toISOString());
}
