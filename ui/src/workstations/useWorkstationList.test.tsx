import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ApiError } from '../service/errors';
import { workstationRow } from '../test/rows';
import type { WorkstationRow, WorkstationStatus } from './types';
import { useWorkstationList } from './useWorkstationList';

function deferred<T>(): { promise: Promise<T>; resolve: (v: T) => void; reject: (e: unknown) => void } {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** A hook whose loads answer in the order the test resolves them. */
function withLoads(count: number) {
  const loads = Array.from({ length: count }, () => deferred<WorkstationRow[]>());
  const queue = loads.map((d) => d.promise);
  const hook = renderHook(() => useWorkstationList(() => queue.shift()!));
  return { loads, result: hook.result };
}

const setStatus = (id: string, status: WorkstationStatus) => (rows: readonly WorkstationRow[]) =>
  rows.map((r) => (r.id === id ? { ...r, status } : r));

const statuses = (rows: readonly WorkstationRow[]): string[] => rows.map((r) => `${r.id}:${r.status}`);

describe('useWorkstationList', () => {
  it('keeps the earlier rows after a failed reload and records message and code', async () => {
    const answers: (() => Promise<WorkstationRow[]>)[] = [
      () => Promise.resolve([workstationRow('a'), workstationRow('b')]),
      () => Promise.reject(new ApiError('Down for maintenance.', 503, 'maintenance')),
    ];
    const { result } = renderHook(() => useWorkstationList(() => answers.shift()!()));
    await act(() => result.current.reload());
    expect(result.current.rows.map((r) => r.id)).toEqual(['a', 'b']);
    await act(() => result.current.reload());
    expect(result.current.rows.map((r) => r.id)).toEqual(['a', 'b']);
    expect(result.current.error).toEqual({
      message: 'Down for maintenance.',
      code: 'maintenance',
      status: 503,
    });
    expect(result.current.loading).toBe(false);
  });

  it('keeps a status pushed while a reload is on its way', async () => {
    const { loads, result } = withLoads(2);
    await act(async () => {
      const first = result.current.reload();
      loads[0]!.resolve([workstationRow('1'), workstationRow('2')]);
      await first;
    });
    let reload!: Promise<void>;
    act(() => {
      reload = result.current.reload();
    });
    // The snapshot was read before the push: it still says "connected".
    act(() => result.current.updateRows(setStatus('1', 'error')));
    expect(statuses(result.current.rows)).toEqual(['1:error', '2:connected']);
    await act(async () => {
      loads[1]!.resolve([workstationRow('1'), workstationRow('2', { status: 'offline' })]);
      await reload;
    });
    expect(statuses(result.current.rows)).toEqual(['1:error', '2:offline']);
    expect(result.current.loading).toBe(false);
  });

  it('lets the newest load decide when an older one lands after it, and replays only newer pushes', async () => {
    const { loads, result } = withLoads(2);
    let a!: Promise<void>;
    let b!: Promise<void>;
    act(() => {
      a = result.current.reload();
    });
    act(() => result.current.updateRows(setStatus('1', 'offline')));
    act(() => {
      b = result.current.reload();
    });
    act(() => result.current.updateRows(setStatus('2', 'error')));
    await act(async () => {
      // The newer snapshot already holds the first push (and a later change of machine 1).
      loads[1]!.resolve([workstationRow('1', { status: 'reconnecting' }), workstationRow('2')]);
      await b;
    });
    expect(statuses(result.current.rows)).toEqual(['1:reconnecting', '2:error']);
    expect(result.current.loading).toBe(true);
    await act(async () => {
      loads[0]!.resolve([workstationRow('1'), workstationRow('2'), workstationRow('3')]);
      await a;
    });
    expect(statuses(result.current.rows)).toEqual(['1:reconnecting', '2:error']);
    expect(result.current.loading).toBe(false);
  });

  it('keeps the error of the newest load when an older one succeeds late', async () => {
    const { loads, result } = withLoads(2);
    let a!: Promise<void>;
    let b!: Promise<void>;
    act(() => {
      a = result.current.reload();
      b = result.current.reload();
    });
    await act(async () => {
      loads[1]!.reject(new Error('Database unavailable.'));
      await b;
    });
    await act(async () => {
      loads[0]!.resolve([workstationRow('old')]);
      await a;
    });
    expect(result.current.rows).toEqual([]);
    expect(result.current.error).toEqual({ message: 'Database unavailable.', code: null, status: null });
  });
});
