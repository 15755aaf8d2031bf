// The attention alerts: the estate's current problems, recomputed from what the frame holds.
// There is no alert history; the same inputs always give the same list.

import type { BreakStateByWorkstation, LiveStatus } from '../../realtime/types';
import type { PendingInstall } from '../../workstations/types';
import { rowIndexById, rowWithId } from '../../workstations/rowIndex';
import { estateTally, firstRows, statusCount } from '../../workstations/tally';
import type { LockedWorkstation, MaintenanceWorkstation } from '../types';

export type AlertSeverity = 'error' | 'warning' | 'info';

export type AlertKind =
  | 'tamperLockout'
  | 'installPending'
  | 'maintenanceMode'
  | 'breakOverstay'
  | 'breakActive'
  | 'liveStatusDown'
  | 'captureFailed'
  | 'vmError'
  | 'vmSilent'
  | 'agentUpdate';

export interface AttentionAlert {
  kind: AlertKind;
  severity: AlertSeverity;
  title: string;
  body: string;
}

/** The row fields the alerts read; workstation rows fit it as they are. */
export interface AlertRow {
  id: string;
  employee: string;
  vm: string;
  status: string;
  captureState: string | null;
  captureDetail: string | null;
}

export interface AlertInputs {
  rows: readonly AlertRow[];
  liveStatus: LiveStatus;
  breaks: BreakStateByWorkstation;
  locked: readonly LockedWorkstation[];
  maintenance: readonly MaintenanceWorkstation[];
  pendingInstalls: readonly PendingInstall[];
}

/** "A, B, C and 2 more" past three names. */
export function nameList(names: readonly string[]): string {
  const shown = names.slice(0, 3).join(', ');
  const others = names.length - 3;
  return others > 0 ? `${shown} and ${others} more` : shown;
}

function plural(n: number, one: string, many: string): string {
  return `${n}${n === 1 ? one : many}`;
}

function personName(row: AlertRow): string {
  return row.employee || row.vm;
}

/** "A, B, C and 2 more" for `count` rows of which only the first three are read. */
function machineList(rows: readonly AlertRow[], match: (row: AlertRow) => boolean, count: number): string {
  const names = firstRows(rows, match, 3).map((row) => row.vm);
  return count > 3 ? `${names.join(', ')} and ${count - 3} more` : names.join(', ');
}

export function buildAttentionAlerts(inputs: AlertInputs): AttentionAlert[] {
  const { rows } = inputs;
  // The counts come from the estate's tally; the rows are read only as far as the names shown need.
  const tally = estateTally(rows);
  // People first: the row's employee, else its machine, else what the entry itself says.
  const entryName = (entry: { virtualMachineId: string; employeeName?: string | null }): string => {
    const row = rowWithId(rows, entry.virtualMachineId);
    if (row) return personName(row);
    return entry.employeeName || entry.virtualMachineId;
  };

  const alerts: AttentionAlert[] = [];
  const add = (kind: AlertKind, severity: AlertSeverity, title: string, body: string): void => {
    alerts.push({ kind, severity, title, body });
  };

  const locked = inputs.locked.map(entryName);
  if (locked.length > 0) {
    const title = plural(
      locked.length,
      ' machine is locked for a tamper violation',
      ' machines are locked for a tamper violation',
    );
    add('tamperLockout', 'error', title, nameList(locked));
  }

  const installs = inputs.pendingInstalls.map((entry) => `${entry.processName} on ${entryName(entry)}`);
  if (installs.length > 0) {
    const title = plural(
      installs.length,
      ' install is waiting for your approval',
      ' installs are waiting for your approval',
    );
    add(
      'installPending',
      'warning',
      title,
      `${nameList(installs)} — open the computer's Software tab to approve or deny.`,
    );
  }

  const maintenance = inputs.maintenance.map(entryName);
  if (maintenance.length > 0) {
    const title = plural(
      maintenance.length,
      ' machine has protection suspended (maintenance mode)',
      ' machines have protection suspended (maintenance mode)',
    );
    add('maintenanceMode', 'warning', title, nameList(maintenance));
  }

  // Breaks of machines outside the list are not shown: nobody could act on them here. Named in list
  // order, found through the rows' index rather than by going over every row.
  const index = rowIndexById(rows);
  const breaking: { at: number; row: AlertRow; overstay: boolean }[] = [];
  for (const [id, state] of Object.entries(inputs.breaks)) {
    if (!state?.onBreak) continue;
    const at = index.get(id);
    const row = at === undefined ? undefined : rows[at];
    if (at === undefined || row?.id !== id) continue;
    breaking.push({ at, row, overstay: Boolean(state.activeBreakIsOverstay) });
  }
  breaking.sort((a, b) => a.at - b.at);
  const overstaying = breaking.filter((b) => b.overstay).map((b) => personName(b.row));
  const onBreak = breaking.filter((b) => !b.overstay).map((b) => personName(b.row));
  if (overstaying.length > 0) {
    const title = plural(
      overstaying.length,
      ' employee is over their break',
      ' employees are over their break',
    );
    add('breakOverstay', 'warning', title, nameList(overstaying));
  }
  if (onBreak.length > 0) {
    add(
      'breakActive',
      'info',
      plural(onBreak.length, ' employee is on a break', ' employees are on a break'),
      nameList(onBreak),
    );
  }

  if (inputs.liveStatus === 'down') {
    add(
      'liveStatusDown',
      'error',
      'Live status is not updating',
      'Statuses on this page are as of the last successful update, not now.',
    );
  }

  if (tally.captureFailed > 0) {
    const failed = (row: AlertRow): boolean => row.captureState === 'CaptureFailed';
    const detail = rows.find((row) => failed(row) && row.captureDetail)?.captureDetail;
    const names = machineList(rows, failed, tally.captureFailed);
    add(
      'captureFailed',
      'error',
      `Screen capture failed on ${plural(tally.captureFailed, ' machine', ' machines')}`,
      detail ? `${names} — ${detail}` : names,
    );
  }

  const errors = tally.errorsBesidesCapture;
  if (errors > 0) {
    add(
      'vmError',
      'error',
      plural(errors, ' machine is reporting an error', ' machines are reporting an error'),
      machineList(rows, (row) => row.status === 'error' && row.captureState !== 'CaptureFailed', errors),
    );
  }
  const silent = statusCount(tally, 'offline', 'agentStopped');
  if (silent > 0) {
    add(
      'vmSilent',
      'warning',
      plural(silent, ' machine is not reporting', ' machines are not reporting'),
      machineList(rows, (row) => row.status === 'offline' || row.status === 'agentStopped', silent),
    );
  }
  const update = statusCount(tally, 'updateRequired');
  if (update > 0) {
    add(
      'agentUpdate',
      'warning',
      plural(update, ' agent needs updating', ' agents need updating'),
      machineList(rows, (row) => row.status === 'updateRequired', update),
    );
  }
  return alerts;
}
