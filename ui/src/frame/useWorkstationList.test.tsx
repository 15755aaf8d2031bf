import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ApiError } from '../service/errors';
import type { WorkstationRow } from './frameTypes';
import { useWorkstationList } from './useWorkstationList';

const row = (id: string): WorkstationRow => ({ id, status: 'connected' }) as WorkstationRow;

function deferred<T>(): { promise: Promise<T>; resolve: (v: T) => void; reject: (e: unknown) => void } {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe('useWorkstationList', () => {
  it('keeps the earlier rows after a failed reload and records message and code', async () => {
    const answers: (() => Promise<WorkstationRow[]>)[] = [
      () => Promise.resolve([row('a'), row('b')]),
      () => Promise.reject(new ApiError('Down for maintenance.', 503, 'maintenance')),
    ];
    const { result } = renderHook(() => useWorkstationList(() => answers.shift()!()));
    await act(() => result.current.reload());
    expect(result.current.rows.map((r) => r.id)).toEqual(['a', 'b']);
    await act(() => result.current.reload());
    expect(result.current.rows.map((r) => r.id)).toEqual(['a', 'b']);
    expect(result.current.error).toEqual({ message: 'Down for maintenance.', code: 'maintenance' });
    expect(result.current.loading).toBe(false);
  });

  it('lets the load that finishes last set the rows, and stays loading until all have finished', async () => {
    const first = deferred<WorkstationRow[]>();
    const second = deferred<WorkstationRow[]>();
    const queue = [first.promise, second.promise];
    const { result } = renderHook(() => useWorkstationList(() => queue.shift()!));
    let a!: Promise<void>;
    let b!: Promise<void>;
    act(() => {
      a = result.current.reload();
      b = result.current.reload();
    });
    await act(async () => {
      second.resolve([row('new')]);
      await b;
    });
    expect(result.current.loading).toBe(true);
    await act(async () => {
      first.resolve([row('old')]);
      await a;
    });
    expect(result.current.rows.map((r) => r.id)).toEqual(['old']);
    expect(result.current.loading).toBe(false);
  });
});
