import { describe, expect, it } from 'vitest';
import { toWorkstationRow } from './rows';
import type { WorkstationRecord } from './types';
import { replacedSince } from '../kit/rowChanges';
import { applyStatusChange, applyStatusChanges } from './statusEvents';

const record = (id: string): WorkstationRecord => ({
  id,
  name: `VM-${id}`,
  vmCode: `C-${id}`,
  employeeName: 'Jane Doe',
  department: 'QA',
  tailscaleAddress: '100.64.0.1',
  operatingSystem: 'Windows 11',
  agentVersion: '4.2.1',
  status: 'Online',
  cpuPercent: 12,
  lastSeenUtc: '2026-03-01T08:00:00Z',
  enrollmentState: 'Enrolled',
});

const rows = [toWorkstationRow(record('a')), toWorkstationRow(record('b'))];

describe('applyStatusChange', () => {
  it.each([
    ['Online', 'connected'],
    ['Connecting', 'connecting'],
    ['Reconnecting', 'reconnecting'],
    ['AgentStopped', 'agentStopped'],
    ['UpdateRequired', 'updateRequired'],
    ['Error', 'error'],
    ['Offline', 'offline'],
    ['online', 'offline'],
    ['Sleeping', 'offline'],
    [null, 'offline'],
  ])('maps the service status %s to %s', (status, expected) => {
    const next = applyStatusChange(rows, { id: 'b', status });
    expect(next[1]!.status).toBe(expected);
    expect(next[0]).toBe(rows[0]);
  });

  it('replaces the last-seen text only when the event carries a time, and nothing else', () => {
    const at = '2026-03-02T09:30:00Z';
    const withTime = applyStatusChange(rows, { id: 'a', status: 'Error', lastSeenUtc: at });
    expect(withTime[0]).toEqual({ ...rows[0], status: 'error', lastSeen: new Date(at).toLocaleString() });

    const without = applyStatusChange(rows, { id: 'a', status: 'Error', lastSeenUtc: null });
    expect(without[0]!.lastSeen).toBe(rows[0]!.lastSeen);
  });

  it('ignores an event for a machine that is not in the list', () => {
    expect(applyStatusChange(rows, { id: 'zz', status: 'Error' })).toBe(rows);
  });

  it('applies a batch in the order it came, replacing only the rows it names', () => {
    const many = ['a', 'b', 'c', 'd'].map((id) => toWorkstationRow(record(id)));
    const next = applyStatusChanges(many, [
      { id: 'c', status: 'Error' },
      { id: 'zz', status: 'Error' },
      { id: 'c', status: 'Reconnecting' },
      { id: 'a', status: 'Offline' },
    ]);
    expect(next.map((r) => r.status)).toEqual(['offline', 'connected', 'reconnecting', 'connected']);
    expect(next[1]).toBe(many[1]);
    expect(replacedSince(many, next)?.sort()).toEqual([0, 2]);
    // The index by id is shared along the way: the next push finds its row in the newer list.
    expect(applyStatusChange(next, { id: 'd', status: 'Error' })[3]!.status).toBe('error');
  });
});
