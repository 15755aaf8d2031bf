// The Orvin AI panel's four figures over the workstation rows.

const NEEDS_ATTENTION = new Set(['error', 'agentStopped', 'updateRequired']);

export interface EstateSnapshot {
  connected: number;
  offline: number;
  /** Machines in `error`, `agentStopped` or `updateRequired`. */
  needAttention: number;
  total: number;
}

export function estateSnapshot(rows: readonly { status: string }[]): EstateSnapshot {
  let connected = 0;
  let offline = 0;
  let needAttention = 0;
  for (const row of rows) {
    if (row.status === 'connected') connected += 1;
    else if (row.status === 'offline') offline += 1;
    else if (NEEDS_ATTENTION.has(row.status)) needAttention += 1;
  }
  return { connected, offline, needAttention, total: rows.length };
}
