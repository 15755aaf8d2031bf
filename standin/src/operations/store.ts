import type { Db, Migration } from '../db/database.ts';
import type { SettingEntry, SoftwareRelease } from '@console/settings/types.ts';
import { SETTINGS, settingDefinition } from './catalog.ts';

export const operationsMigrations: Migration[] = [
  {
    id: 'operations-1',
    sql: `CREATE TABLE operational_settings (
      key TEXT PRIMARY KEY,
      value TEXT NOT NULL,
      updated_utc TEXT NOT NULL
    );
    CREATE TABLE vm_setting_overrides (
      vm_id TEXT NOT NULL REFERENCES vms (id) ON DELETE CASCADE,
      key TEXT NOT NULL,
      value TEXT NOT NULL,
      updated_utc TEXT NOT NULL,
      PRIMARY KEY (vm_id, key)
    );
    CREATE TABLE software_releases (
      id TEXT PRIMARY KEY,
      version TEXT NOT NULL,
      channel TEXT NOT NULL,
      hash TEXT NOT NULL,
      signature TEXT NOT NULL,
      minimum_supported_version TEXT,
      download_url TEXT NOT NULL,
      size_bytes INTEGER,
      published_utc TEXT NOT NULL,
      published_by TEXT,
      UNIQUE (version, channel)
    );`,
  },
];

function storedGlobals(db: Db): Map<string, string> {
  const rows = db.prepare('SELECT key, value FROM operational_settings').all() as {
    key: string;
    value: string;
  }[];
  return new Map(rows.map((r) => [r.key, r.value]));
}

function storedOverrides(db: Db, vmId: string): Map<string, string> {
  const rows = db.prepare('SELECT key, value FROM vm_setting_overrides WHERE vm_id = ?').all(vmId) as {
    key: string;
    value: string;
  }[];
  return new Map(rows.map((r) => [r.key, r.value]));
}

/** Every setting's organisation value (its default while never set). */
export function globalValues(db: Db): Map<string, string> {
  const stored = storedGlobals(db);
  return new Map(SETTINGS.map((d) => [d.key, stored.get(d.key) ?? d.defaultValue]));
}

/** The organisation-wide list, in catalogue order. */
export function globalSettings(db: Db): SettingEntry[] {
  const values = globalValues(db);
  return SETTINGS.map((d) => ({
    key: d.key,
    value: values.get(d.key)!,
    group: d.group,
    overrideOnly: d.overrideOnly === true,
  }));
}

/** One machine's list: its own value where it has one, else the organisation's. */
export function machineSettings(db: Db, vmId: string): SettingEntry[] {
  const globals = globalValues(db);
  const own = storedOverrides(db, vmId);
  return SETTINGS.map((d) => {
    const globalValue = globals.get(d.key)!;
    const mine = d.overridable ? own.get(d.key) : undefined;
    return {
      key: d.key,
      value: mine ?? globalValue,
      group: d.group,
      source: mine === undefined ? 'Global' : 'Vm',
      globalValue,
      overridable: d.overridable,
      overrideOnly: d.overrideOnly === true,
    };
  });
}

/** The value in force on a machine for one key ("" for an unknown key). */
export function effectiveSetting(db: Db, vmId: string, key: string): string {
  const def = settingDefinition(key);
  if (!def) return '';
  if (def.overridable) {
    const row = db
      .prepare('SELECT value FROM vm_setting_overrides WHERE vm_id = ? AND key = ?')
      .get(vmId, key) as { value: string } | undefined;
    if (row) return row.value;
  }
  return globalValues(db).get(key)!;
}

export function saveGlobalSettings(db: Db, values: Record<string, string>, now: Date): void {
  const put = db.prepare(
    `INSERT INTO operational_settings (key, value, updated_utc) VALUES (?, ?, ?)
     ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_utc = excluded.updated_utc`,
  );
  db.transaction(() => {
    for (const [key, value] of Object.entries(values)) put.run(key, value, now.toISOString());
  })();
}

export function saveMachineSettings(db: Db, vmId: string, values: Record<string, string>, now: Date): void {
  const put = db.prepare(
    `INSERT INTO vm_setting_overrides (vm_id, key, value, updated_utc) VALUES (?, ?, ?, ?)
     ON CONFLICT (vm_id, key) DO UPDATE SET value = excluded.value, updated_utc = excluded.updated_utc`,
  );
  db.transaction(() => {
    for (const [key, value] of Object.entries(values)) put.run(vmId, key, value, now.toISOString());
  })();
}

/** Removes a machine's own value; false when it had none. */
export function clearOverride(db: Db, vmId: string, key: string): boolean {
  return (
    db.prepare('DELETE FROM vm_setting_overrides WHERE vm_id = ? AND key = ?').run(vmId, key).changes > 0
  );
}

// ---- Releases ----

interface ReleaseRow {
  id: string;
  version: string;
  channel: string;
  hash: string;
  signature: string;
  minimum_supported_version: string | null;
  download_url: string;
  size_bytes: number | null;
  published_utc: string;
}

function releaseRecord(r: ReleaseRow): SoftwareRelease {
  return {
    id: r.id,
    version: r.version,
    channel: r.channel,
    publishedUtc: r.published_utc,
    minimumSupportedVersion: r.minimum_supported_version,
    hash: r.hash,
    signature: r.signature,
    downloadUrl: r.download_url,
    sizeBytes: r.size_bytes,
  };
}

/** Newest first. */
export function listReleases(db: Db): SoftwareRelease[] {
  const rows = db
    .prepare('SELECT * FROM software_releases ORDER BY published_utc DESC, rowid DESC')
    .all() as ReleaseRow[];
  return rows.map(releaseRecord);
}

export function releaseExists(db: Db, version: string, channel: string): boolean {
  return (
    db
      .prepare('SELECT 1 FROM software_releases WHERE lower(version) = lower(?) AND channel = ?')
      .get(version, channel) !== undefined
  );
}

export interface ReleaseInput {
  id: string;
  version: string;
  channel: string;
  hash: string;
  signature: string;
  minimumSupportedVersion: string | null;
  downloadUrl: string;
  sizeBytes: number | null;
  publishedUtc: string;
  publishedBy: string | null;
}

export function insertRelease(db: Db, r: ReleaseInput): SoftwareRelease {
  db.prepare(
    `INSERT INTO software_releases (id, version, channel, hash, signature, minimum_supported_version,
       download_url, size_bytes, published_utc, published_by)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  ).run(
    r.id,
    r.version,
    r.channel,
    r.hash,
    r.signature,
    r.minimumSupportedVersion,
    r.downloadUrl,
    r.sizeBytes,
    r.publishedUtc,
    r.publishedBy,
  );
  return releaseRecord(db.prepare('SELECT * FROM software_releases WHERE id = ?').get(r.id) as ReleaseRow);
}
