import type { Db, Migration } from '../db/database.ts';
import { opaqueSecret } from './tokens.ts';

export const ssoMigrations: Migration[] = [
  {
    id: 'sso-1',
    sql: `CREATE TABLE sso_connections (
      id TEXT PRIMARY KEY,
      display_name TEXT NOT NULL,
      organization_id TEXT,
      enabled INTEGER NOT NULL DEFAULT 1,
      created_utc TEXT NOT NULL
    );`,
  },
];

export interface SsoConnectionRow {
  id: string;
  display_name: string;
  organization_id: string | null;
  enabled: number;
  created_utc: string;
}

export function enabledConnections(db: Db): SsoConnectionRow[] {
  return db
    .prepare('SELECT * FROM sso_connections WHERE enabled = 1 ORDER BY display_name')
    .all() as SsoConnectionRow[];
}

export function getConnection(db: Db, id: string): SsoConnectionRow | undefined {
  return db.prepare('SELECT * FROM sso_connections WHERE id = ? AND enabled = 1').get(id) as
    SsoConnectionRow | undefined;
}

const STATE_LIFETIME_MS = 10 * 60_000;

/** Sign-ins under way at the identity provider: one-use states that remember where to send the window back. */
export class SsoStates {
  private readonly states = new Map<string, { connectionId: string; returnTo: string; expires: number }>();

  create(connectionId: string, returnTo: string): string {
    const now = Date.now();
    for (const [k, v] of this.states) if (v.expires < now) this.states.delete(k);
    const state = opaqueSecret(24);
    this.states.set(state, { connectionId, returnTo, expires: now + STATE_LIFETIME_MS });
    return state;
  }

  peek(state: string, connectionId: string): { returnTo: string } | null {
    const s = this.states.get(state);
    if (!s || s.expires < Date.now() || s.connectionId !== connectionId) return null;
    return { returnTo: s.returnTo };
  }

  take(state: string, connectionId: string): { returnTo: string } | null {
    const s = this.peek(state, connectionId);
    if (s) this.states.delete(state);
    return s;
  }
}
