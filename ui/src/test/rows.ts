// One workstation row for tests: a connected, enrolled machine; override what the test is about.
import type { WorkstationRow, WorkstationStatus } from '../workstations/types';

export function workstationRow(id: string, over: Partial<WorkstationRow> = {}): WorkstationRow {
  return {
    id,
    employee: `Person ${id}`,
    initials: 'P',
    dept: 'QA',
    email: '—',
    vm: `VM-${id}`,
    vmId: `C-${id}`,
    ip: '100.64.0.1',
    os: 'Windows 11',
    agent: '4.2.1',
    status: 'connected',
    captureState: null,
    captureDetail: null,
    cpu: 10,
    ram: 20,
    net: null,
    netLabel: '—',
    lastSeen: 'Never',
    hb: '—',
    displays: [],
    enrollmentState: 'Enrolled',
    ...over,
  };
}

/** Rows of the given statuses, ids "1", "2", … in order. */
export function rowsWithStatuses(...statuses: WorkstationStatus[]): WorkstationRow[] {
  return statuses.map((status, i) => workstationRow(String(i + 1), { status }));
}
