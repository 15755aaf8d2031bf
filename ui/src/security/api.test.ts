import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import { activityQueryString, loadLockedWorkstations } from './api';

it('always sends the machine, the page (1 by default) and the size of an activity read', () => {
  expect(activityQueryString({ vmId: 'vm1', pageSize: 25 })).toBe('?vmId=vm1&page=1&pageSize=25');
  expect(activityQueryString({ vmId: 'vm1', category: 'Neutral', page: 3, pageSize: 25 })).toBe(
    '?vmId=vm1&category=Neutral&page=3&pageSize=25',
  );
});

describe('locked workstations', () => {
  const server = startServiceServer();

  it('lists each locked machine once, however many of its violations hold a lockout', async () => {
    const v = (id: string, vm: string, lockoutInEffect: boolean) => ({
      id,
      virtualMachineId: vm,
      employeeName: vm === 'vm1' ? 'Jane Smith' : null,
      lockoutInEffect,
    });
    server.use(
      http.get(api('/api/security-violations'), () =>
        HttpResponse.json([
          v('a', 'vm1', true),
          v('b', 'vm1', true),
          v('c', 'vm2', true),
          v('d', 'vm3', false),
        ]),
      ),
    );
    expect(await loadLockedWorkstations()).toEqual([
      { virtualMachineId: 'vm1', employeeName: 'Jane Smith' },
      { virtualMachineId: 'vm2', employeeName: '' },
    ]);
  });
});
