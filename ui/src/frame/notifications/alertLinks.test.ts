import { describe, expect, it } from 'vitest';
import type { AlertInputs, AttentionAlert } from './alerts';
import { alertLink, alertSignature } from './alertLinks';
import type { SectionId } from '../sections';

const row = (id: string, status: string, captureState: string | null = null) => ({
  id,
  employee: `Person ${id}`,
  vm: `VM-${id}`,
  status,
  captureState,
  captureDetail: null,
});

const inputs: AlertInputs = {
  rows: [row('1', 'error'), row('2', 'offline'), row('3', 'agentStopped'), row('4', 'connected')],
  liveStatus: 'live',
  breaks: {},
  locked: [],
  maintenance: [],
  pendingInstalls: [
    { virtualMachineId: 'gone', employeeName: '', processName: 'a.exe' },
    { virtualMachineId: '4', employeeName: '', processName: 'b.exe' },
  ],
};
const ALL: SectionId[] = ['dashboard', 'vms', 'employees', 'security'];
const alert = (kind: AttentionAlert['kind']): AttentionAlert => ({
  kind,
  severity: 'error',
  title: 't',
  body: 'b',
});

describe('alert links', () => {
  it.each([
    ['tamperLockout', { label: 'Open Security Center', section: 'security' }],
    ['installPending', { label: 'Open Software tab', section: 'vms', details: { id: '4', tab: 'software' } }],
    ['breakOverstay', { label: 'Open Employees', section: 'employees' }],
    ['vmError', { label: 'Open details', section: 'vms', details: { id: '1' } }],
    ['vmSilent', { label: 'Open Virtual Machines', section: 'vms' }],
    ['liveStatusDown', null],
  ] as const)('%s', (kind, link) => {
    expect(alertLink(alert(kind), inputs, ALL)).toEqual(link);
  });

  it('offers no link into a section the administrator does not have', () => {
    expect(alertLink(alert('tamperLockout'), inputs, ['dashboard', 'vms'])).toBeNull();
    expect(alertLink(alert('vmError'), inputs, ['dashboard', 'employees'])).toBeNull();
  });

  it('tells a changed alert from a dismissed one', () => {
    expect(alertSignature(alert('vmError'))).toBe(alertSignature(alert('vmError')));
    expect(alertSignature({ ...alert('vmError'), body: 'VM-1, VM-9' })).not.toBe(
      alertSignature(alert('vmError')),
    );
  });
});
