import { describe, expect, it } from 'vitest';
import type { BreakSummary } from '../../realtime/types';
import { buildAttentionAlerts, nameList, type AlertInputs, type AlertRow } from './alerts';

const row = (id: string, over: Partial<AlertRow> = {}): AlertRow => ({
  id,
  employee: `Emp ${id}`,
  vm: `VM-${id}`,
  status: 'connected',
  captureState: null,
  captureDetail: null,
  ...over,
});

const onBreak = (id: string, overstay = false): BreakSummary => ({
  virtualMachineId: id,
  totalBreakSeconds: 0,
  breakCount: 1,
  onBreak: true,
  activeBreakStartedUtc: '2026-03-02T10:00:00Z',
  activeBreakPlannedSeconds: 600,
  activeBreakIsOverstay: overstay,
});

const inputs = (over: Partial<AlertInputs>): AlertInputs => ({
  rows: [],
  liveStatus: 'live',
  breaks: {},
  locked: [],
  maintenance: [],
  pendingInstalls: [],
  ...over,
});

describe('nameList', () => {
  it.each([
    [[], ''],
    [['A'], 'A'],
    [['A', 'B', 'C'], 'A, B, C'],
    [['A', 'B', 'C', 'D'], 'A, B, C and 1 more'],
    [['A', 'B', 'C', 'D', 'E'], 'A, B, C and 2 more'],
  ])('%j reads "%s"', (names, text) => {
    expect(nameList(names)).toBe(text);
  });
});

describe('buildAttentionAlerts', () => {
  it('gives nothing for a healthy estate', () => {
    expect(buildAttentionAlerts(inputs({ rows: [row('1'), row('2')] }))).toEqual([]);
  });

  it('orders every kind as the table does', () => {
    const rows = [
      row('1', { status: 'error', captureState: 'CaptureFailed' }),
      row('2', { status: 'error' }),
      row('3', { status: 'offline' }),
      row('4', { status: 'updateRequired' }),
      row('5'),
      row('6'),
    ];
    const alerts = buildAttentionAlerts(
      inputs({
        rows,
        liveStatus: 'down',
        breaks: { '5': onBreak('5', true), '6': onBreak('6') },
        locked: [{ virtualMachineId: '1', employeeName: 'x' }],
        maintenance: [{ virtualMachineId: '2', employeeName: 'x' }],
        pendingInstalls: [{ virtualMachineId: '3', employeeName: 'x', processName: 'git.exe' }],
      }),
    );
    expect(alerts.map((a) => [a.kind, a.severity])).toEqual([
      ['tamperLockout', 'error'],
      ['installPending', 'warning'],
      ['maintenanceMode', 'warning'],
      ['breakOverstay', 'warning'],
      ['breakActive', 'info'],
      ['liveStatusDown', 'error'],
      ['captureFailed', 'error'],
      ['vmError', 'error'],
      ['vmSilent', 'warning'],
      ['agentUpdate', 'warning'],
    ]);
  });

  it.each<[string, Partial<AlertInputs>, { title: string; body: string }]>([
    [
      'one lockout, named by the row employee',
      { rows: [row('1')], locked: [{ virtualMachineId: '1', employeeName: 'Other' }] },
      { title: '1 machine is locked for a tamper violation', body: 'Emp 1' },
    ],
    [
      'four lockouts',
      {
        rows: [row('1'), row('2'), row('3'), row('4')],
        locked: ['1', '2', '3', '4'].map((id) => ({ virtualMachineId: id, employeeName: '' })),
      },
      { title: '4 machines are locked for a tamper violation', body: 'Emp 1, Emp 2, Emp 3 and 1 more' },
    ],
    [
      'installs: row vm when no employee, entry name, then the id',
      {
        rows: [row('1', { employee: '' })],
        pendingInstalls: [
          { virtualMachineId: '1', employeeName: 'Ignored', processName: 'code.exe' },
          { virtualMachineId: 'gone', employeeName: 'Ann Lee', processName: 'zoom.exe' },
          { virtualMachineId: 'vm-77', employeeName: '', processName: 'curl.exe' },
        ],
      },
      {
        title: '3 installs are waiting for your approval',
        body: "code.exe on VM-1, zoom.exe on Ann Lee, curl.exe on vm-77 — open the computer's Software tab to approve or deny.",
      },
    ],
    [
      'one install',
      { pendingInstalls: [{ virtualMachineId: 'x', employeeName: 'Bo', processName: 'a.exe' }] },
      {
        title: '1 install is waiting for your approval',
        body: "a.exe on Bo — open the computer's Software tab to approve or deny.",
      },
    ],
    [
      'maintenance, singular',
      { maintenance: [{ virtualMachineId: 'x', employeeName: 'Bo' }] },
      { title: '1 machine has protection suspended (maintenance mode)', body: 'Bo' },
    ],
    [
      'maintenance, plural',
      {
        maintenance: [
          { virtualMachineId: 'x', employeeName: 'Bo' },
          { virtualMachineId: 'y', employeeName: '' },
        ],
      },
      { title: '2 machines have protection suspended (maintenance mode)', body: 'Bo, y' },
    ],
    [
      'capture failure with the first detail that has text',
      {
        rows: [
          row('1', { captureState: 'CaptureFailed', captureDetail: '' }),
          row('2', { captureState: 'CaptureFailed', captureDetail: 'Desktop duplication lost' }),
        ],
      },
      { title: 'Screen capture failed on 2 machines', body: 'VM-1, VM-2 — Desktop duplication lost' },
    ],
    [
      'capture failure without detail',
      { rows: [row('1', { captureState: 'CaptureFailed' })] },
      { title: 'Screen capture failed on 1 machine', body: 'VM-1' },
    ],
    [
      'errors named by machine',
      { rows: [row('1', { status: 'error' })] },
      { title: '1 machine is reporting an error', body: 'VM-1' },
    ],
    [
      'offline and stopped agents are both silent',
      { rows: [row('1', { status: 'offline' }), row('2', { status: 'agentStopped' })] },
      { title: '2 machines are not reporting', body: 'VM-1, VM-2' },
    ],
    [
      'updates, plural',
      { rows: [row('1', { status: 'updateRequired' }), row('2', { status: 'updateRequired' })] },
      { title: '2 agents need updating', body: 'VM-1, VM-2' },
    ],
    [
      'live status down',
      { liveStatus: 'down' },
      {
        title: 'Live status is not updating',
        body: 'Statuses on this page are as of the last successful update, not now.',
      },
    ],
  ])('%s', (_name, over, expected) => {
    const alerts = buildAttentionAlerts(inputs(over));
    expect(alerts).toHaveLength(1);
    expect(alerts[0]).toMatchObject(expected);
  });

  it('counts a failed capture only under captureFailed, not vmError', () => {
    const alerts = buildAttentionAlerts(
      inputs({ rows: [row('1', { status: 'error', captureState: 'CaptureFailed' })] }),
    );
    expect(alerts.map((a) => a.kind)).toEqual(['captureFailed']);
  });

  it('splits breaks into overstays and the rest, ignoring machines outside the list', () => {
    const one = buildAttentionAlerts(inputs({ rows: [row('1')], breaks: { '1': onBreak('1') } }));
    expect(one).toEqual([
      { kind: 'breakActive', severity: 'info', title: '1 employee is on a break', body: 'Emp 1' },
    ]);

    const over = buildAttentionAlerts(
      inputs({
        rows: [row('1'), row('2', { employee: '' }), row('3')],
        breaks: {
          '1': onBreak('1', true),
          '2': onBreak('2'),
          '3': { ...onBreak('3'), onBreak: false },
          ghost: onBreak('ghost', true),
        },
      }),
    );
    expect(over).toEqual([
      { kind: 'breakOverstay', severity: 'warning', title: '1 employee is over their break', body: 'Emp 1' },
      { kind: 'breakActive', severity: 'info', title: '1 employee is on a break', body: 'VM-2' },
    ]);
  });

  it('names people on break in the list order, whatever order the break state holds them in', () => {
    const rows = ['1', '2', '3', '4'].map((id) => row(id));
    const breaks = { '4': onBreak('4'), '2': onBreak('2'), '3': onBreak('3') };
    const [alert] = buildAttentionAlerts(inputs({ rows, breaks }));
    expect(alert?.body).toBe('Emp 2, Emp 3, Emp 4');
  });
});
