// The frame's workstation loader.
// Interim: the workstation record module (workstations/) owns loading and the record-to-row mapping;
// once it lands, `loadWorkstationRows` becomes a call to it and this mapping goes.

import { callJson } from '../service/call';
import { collectAllPages, type Page } from '../service/pages';
import type { WorkstationRow, WorkstationStatus } from './frameTypes';

interface WorkstationRecord {
  id: string;
  name: string;
  vmCode: string;
  employeeName: string;
  department: string;
  tailscaleAddress: string;
  operatingSystem: string;
  agentVersion: string;
  status?: string | null;
  captureState?: string | null;
  captureDetail?: string | null;
  cpuPercent?: number | null;
  memoryPercent?: number | null;
  lastSeenUtc?: string | null;
  displays?: unknown[] | null;
  enrollmentState: string;
}

const STATUSES: Readonly<Record<string, WorkstationStatus>> = {
  Online: 'connected',
  Connecting: 'connecting',
  Reconnecting: 'reconnecting',
  AgentStopped: 'agentStopped',
  UpdateRequired: 'updateRequired',
  Error: 'error',
};

function initials(name: string): string {
  const words = (name ?? '').trim().split(' ');
  const text = ((words[0]?.[0] ?? '') + (words[1]?.[0] ?? '')).toUpperCase();
  return text === '' ? '?' : text;
}

function toRow(r: WorkstationRecord): WorkstationRow {
  return {
    id: r.id,
    employee: r.employeeName,
    initials: initials(r.employeeName),
    dept: r.department,
    email: '—',
    vm: r.name,
    vmId: r.vmCode,
    ip: r.tailscaleAddress,
    os: r.operatingSystem,
    agent: r.agentVersion,
    status: (r.status && Object.hasOwn(STATUSES, r.status) ? STATUSES[r.status] : undefined) ?? 'offline',
    captureState: r.captureState ?? null,
    captureDetail: r.captureDetail ?? null,
    cpu: r.cpuPercent ?? null,
    ram: r.memoryPercent ?? null,
    net: null,
    netLabel: '—',
    lastSeen: r.lastSeenUtc ? new Date(r.lastSeenUtc).toLocaleString() : 'Never',
    hb: '—',
    displays: r.displays ?? [],
    enrollmentState: r.enrollmentState,
  };
}

function loadPage(page: number, pageSize: number): Promise<Page<WorkstationRecord>> {
  return callJson(`/api/vms?page=${page}&pageSize=${pageSize}`, {
    fallback: 'Failed to load virtual machines.',
    errors: 'api',
  });
}

export async function loadWorkstationRows(): Promise<WorkstationRow[]> {
  return (await collectAllPages(loadPage, 200)).map(toRow);
}
