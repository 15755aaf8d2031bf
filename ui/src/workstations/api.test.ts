import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { ApiError } from '../service/errors';
import { api, startServiceServer } from '../test/serviceServer';
import { deleteVirtualMachine, findWorkstation, loadWorkstations } from './api';
import type { WorkstationRecord } from './types';

const server = startServiceServer();

function machine(i: number): WorkstationRecord {
  return {
    id: `vm-${i}`,
    name: `PC-${i}`,
    vmCode: `WS-${i}`,
    employeeName: `Employee ${i}`,
    department: 'IT',
    tailscaleAddress: '100.64.0.1',
    operatingSystem: 'Windows 11',
    agentVersion: '3.0.0',
    status: 'Online',
    enrollmentState: 'Enrolled',
  };
}

/** A service holding `total` machines that applies `applied` as its page size (or the asked one). */
function serve(total: number, applied?: number): string[] {
  const asked: string[] = [];
  server.use(
    http.get(api('/api/vms'), ({ request }) => {
      const url = new URL(request.url);
      asked.push(url.search);
      const page = Number(url.searchParams.get('page'));
      const size = applied ?? Number(url.searchParams.get('pageSize'));
      const items = Array.from({ length: total }, (_, i) => machine(i + 1)).slice(
        (page - 1) * size,
        page * size,
      );
      return HttpResponse.json({ items, totalCount: total, ...(applied ? { pageSize: applied } : {}) });
    }),
  );
  return asked;
}

describe('loadWorkstations', () => {
  it('loads 450 machines in three pages of 200, in service order', async () => {
    const asked = serve(450);
    const records = await loadWorkstations();
    expect(asked).toEqual(['?page=1&pageSize=200', '?page=2&pageSize=200', '?page=3&pageSize=200']);
    expect(records).toHaveLength(450);
    expect(records[0]?.id).toBe('vm-1');
    expect(records[449]?.id).toBe('vm-450');
  });

  it('follows a service that applies a page size of 100', async () => {
    const asked = serve(450, 100);
    const records = await loadWorkstations();
    expect(asked).toHaveLength(5);
    expect(records.map((r) => r.id)).toEqual(Array.from({ length: 450 }, (_, i) => `vm-${i + 1}`));
  });

  it('raises an ApiError with the service message and code', async () => {
    server.use(
      http.get(api('/api/vms'), () =>
        HttpResponse.json(
          { message: 'Change your password first.', code: 'password_change_required' },
          { status: 403 },
        ),
      ),
    );
    const failure = await loadWorkstations().catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({
      message: 'Change your password first.',
      code: 'password_change_required',
      status: 403,
    });
  });

  it('falls back to "Failed to load virtual machines." without a message', async () => {
    server.use(http.get(api('/api/vms'), () => new HttpResponse('oops', { status: 500 })));
    await expect(loadWorkstations()).rejects.toThrow('Failed to load virtual machines.');
  });
});

describe('deleteVirtualMachine', () => {
  it('keeps an id with path characters inside its one segment', async () => {
    const paths: string[] = [];
    server.use(
      http.delete(api('/api/*'), ({ request }) => {
        const url = new URL(request.url);
        paths.push(url.pathname + url.search);
        return new HttpResponse(null, { status: 204 });
      }),
    );
    await deleteVirtualMachine('../audit-logs?x=1#y');
    expect(paths).toEqual(['/api/vms/..%2Faudit-logs%3Fx%3D1%23y']);
  });
});

describe('findWorkstation', () => {
  it('reads pages until the machine turns up, then asks its page first', async () => {
    const asked = serve(7, 2);
    const found = await findWorkstation('vm-4', null);
    expect(found?.record.name).toBe('PC-4');
    expect(found?.place).toEqual({ page: 2, pageSize: 2 });
    expect(asked).toEqual(['?page=1&pageSize=200', '?page=2&pageSize=2']);

    asked.length = 0;
    expect((await findWorkstation('vm-4', found!.place))?.record.id).toBe('vm-4');
    expect(asked).toEqual(['?page=2&pageSize=2']);

    // Moved elsewhere (or gone): the other pages are read again.
    asked.length = 0;
    expect((await findWorkstation('vm-7', found!.place))?.place).toEqual({ page: 4, pageSize: 2 });
    expect(asked).toEqual([
      '?page=2&pageSize=2',
      '?page=1&pageSize=2',
      '?page=3&pageSize=2',
      '?page=4&pageSize=2',
    ]);
    expect(await findWorkstation('vm-99', null)).toBeNull();
  });
});
