import { describe, expect, it } from 'vitest';
import { lastSeenText, rowInitials, toWorkstationRow } from './rows';
import { captureStateLabel, statusColour, statusLabel, workstationStatusOf } from './status';
import type { WorkstationRecord } from './types';
import { CARD_THRESHOLDS, CPU_THRESHOLDS, MEMORY_THRESHOLDS, usageVerdict } from './usage';

describe('workstation status', () => {
  it.each([
    ['Online', 'connected', 'Connected', 'green'],
    ['Connecting', 'connecting', 'Connecting', 'amber'],
    ['Reconnecting', 'reconnecting', 'Reconnecting', 'amber'],
    ['AgentStopped', 'agentStopped', 'Agent Stopped', 'grey'],
    ['UpdateRequired', 'updateRequired', 'Update Required', 'blue'],
    ['Error', 'error', 'Error', 'red'],
    ['online', 'offline', 'Offline', 'red'],
    ['ONLINE', 'offline', 'Offline', 'red'],
    ['Offline', 'offline', 'Offline', 'red'],
    ['toString', 'offline', 'Offline', 'red'],
    ['', 'offline', 'Offline', 'red'],
    [null, 'offline', 'Offline', 'red'],
    [undefined, 'offline', 'Offline', 'red'],
  ] as const)('%j is %s, "%s", %s', (service, status, label, colour) => {
    const mapped = workstationStatusOf(service);
    expect(mapped).toBe(status);
    expect(statusLabel(mapped)).toBe(label);
    expect(statusColour(mapped)).toBe(colour);
  });

  it.each([
    ['PausedLocked', 'Paused — screen locked'],
    ['CaptureFailed', 'Capture failed'],
    ['Starting', 'Starting…'],
    ['Capturing', null],
    ['pausedlocked', null],
    [null, null],
  ])('capture state %j is labelled %j', (state, label) => {
    expect(captureStateLabel(state)).toBe(label);
  });
});

describe('rowInitials', () => {
  it.each([
    ['Jane Doe', 'JD'],
    ['Jane   Doe', 'J'],
    ['  jane doe smith ', 'JD'],
    ['Cher', 'C'],
    ['', '?'],
    ['   ', '?'],
  ])('%j gives %s', (name, initials) => {
    expect(rowInitials(name)).toBe(initials);
  });
});

const RECORD: WorkstationRecord = {
  id: 'vm-1',
  name: 'FIN-LAPTOP-07',
  vmCode: 'WS-007',
  employeeName: 'Jane Doe',
  department: 'Finance',
  tailscaleAddress: '100.64.0.7',
  operatingSystem: 'Windows 11 Pro',
  agentVersion: '3.2.1',
  status: 'Online',
  captureState: 'PausedLocked',
  captureDetail: 'Workstation locked at 09:12',
  cpuPercent: 42.4,
  memoryPercent: 71,
  lastSeenUtc: '2026-03-02T09:15:00Z',
  displays: [{ id: 'd1', displayIndex: 0, friendlyName: 'Main', width: 1920, height: 1080 }],
  sourceResolution: '1920x1080',
  enrollmentState: 'Enrolled',
  organizationId: 'org-7',
};

describe('toWorkstationRow', () => {
  it('maps every field and fills the fixed placeholders', () => {
    expect(toWorkstationRow(RECORD)).toEqual({
      id: 'vm-1',
      employee: 'Jane Doe',
      initials: 'JD',
      dept: 'Finance',
      email: '—',
      vm: 'FIN-LAPTOP-07',
      vmId: 'WS-007',
      ip: '100.64.0.7',
      os: 'Windows 11 Pro',
      agent: '3.2.1',
      status: 'connected',
      captureState: 'PausedLocked',
      captureDetail: 'Workstation locked at 09:12',
      cpu: 42.4,
      ram: 71,
      net: null,
      netLabel: '—',
      lastSeen: new Date('2026-03-02T09:15:00Z').toLocaleString(),
      hb: '—',
      displays: RECORD.displays,
      enrollmentState: 'Enrolled',
      organizationId: 'org-7',
    });
  });

  it('turns absent optional fields into null, an empty list and "Never"', () => {
    const bare: WorkstationRecord = { ...RECORD, status: undefined };
    for (const key of [
      'captureState',
      'captureDetail',
      'cpuPercent',
      'memoryPercent',
      'lastSeenUtc',
      'displays',
    ] as const) {
      delete bare[key];
    }
    const row = toWorkstationRow(bare);
    expect(row).toMatchObject({
      status: 'offline',
      captureState: null,
      captureDetail: null,
      cpu: null,
      ram: null,
    });
    expect(row.lastSeen).toBe('Never');
    expect(row.displays).toEqual([]);
  });

  it('reads an unreadable time as "Never" rather than "Invalid Date"', () => {
    expect(lastSeenText('not a time')).toBe('Never');
  });
});

describe('usageVerdict', () => {
  it.each([
    [null, CPU_THRESHOLDS, '—', null, 'Not reported', false, 0],
    [0, CPU_THRESHOLDS, '0%', 'blue', 'Normal', true, 0],
    [60, CPU_THRESHOLDS, '60%', 'blue', 'Normal', true, 60],
    [60.5, CPU_THRESHOLDS, '61%', 'amber', 'Moderate', true, 61],
    [80, CPU_THRESHOLDS, '80%', 'amber', 'Moderate', true, 80],
    [80.6, CPU_THRESHOLDS, '81%', 'red', 'High', true, 81],
    [82, MEMORY_THRESHOLDS, '82%', 'amber', 'Moderate', true, 82],
    [82, CARD_THRESHOLDS, '82%', 'red', 'High', true, 82],
    [86, MEMORY_THRESHOLDS, '86%', 'red', 'High', true, 86],
    [130, CPU_THRESHOLDS, '130%', 'red', 'High', true, 100],
    [-3, CPU_THRESHOLDS, '-3%', 'blue', 'Normal', true, 0],
  ])('%j at %j', (value, thresholds, text, colour, verdict, measured, fill) => {
    expect(usageVerdict(value, thresholds)).toEqual({ text, colour, verdict, measured, fill });
  });
});
