import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ApiError } from '../service/errors';
import { workstationRow } from '../test/rows';
import type { WorkstationRow, WorkstationStatus } from './types';
import { useWorkstationList, type LoadRows } from './useWorkstationList';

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

  describe('a first load shown as its pages come in', () => {
    // A load driven by the test: it hands on pages and reports progress when told, and ends when told.
    function pagedLoad() {
      const end = deferred<WorkstationRow[]>();
      let hand!: (rows: WorkstationRow[], loaded: number, total: number) => void;
      const load: LoadRows = (onProgress, onRows) => {
        hand = (rows, loaded, total) => {
          onRows?.(rows);
          onProgress?.(loaded, total);
        };
        return end.promise;
      };
      return {
        load,
        end,
        hand: (rows: WorkstationRow[], loaded: number, total: number) => hand(rows, loaded, total),
      };
    }

    it('shows the first page at once and the rest a few times a second, then the whole list', async () => {
      vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'performance'] });
      try {
        const paged = pagedLoad();
        const { result } = renderHook(() => useWorkstationList(paged.load));
        let done!: Promise<void>;
        act(() => {
          done = result.current.reload();
        });
        act(() => paged.hand([workstationRow('1'), workstationRow('2')], 2, 6));
        act(() => vi.advanceTimersByTime(0));
        expect(result.current.rows.map((r) => r.id)).toEqual(['1', '2']);
        expect(result.current.progress).toEqual({ loaded: 2, total: 6 });
        // A push meanwhile applies to what is shown and to every later view of the list.
        act(() => result.current.updateRows(setStatus('1', 'error')));
        act(() => paged.hand([workstationRow('3')], 3, 6));
        act(() => paged.hand([workstationRow('4')], 4, 6));
        expect(result.current.rows).toHaveLength(2);
        act(() => vi.advanceTimersByTime(250));
        expect(statuses(result.current.rows)).toEqual([
          '1:error',
          '2:connected',
          '3:connected',
          '4:connected',
        ]);
        expect(result.current.progress).toEqual({ loaded: 4, total: 6 });
        await act(async () => {
          paged.end.resolve(['1', '2', '3', '4', '5', '6'].map((id) => workstationRow(id)));
          await done;
        });
        expect(statuses(result.current.rows).slice(0, 2)).toEqual(['1:error', '2:connected']);
        expect(result.current.rows).toHaveLength(6);
        expect(result.current.progress).toBeNull();
      } finally {
        vi.useRealTimers();
      }
    });

    it('takes the rows away again when the load fails, and a later reload shows only whole lists', async () => {
      const first = pagedLoad();
      const second = pagedLoad();
      const loads = [first, second];
      const { result } = renderHook(() => useWorkstationList((p, r) => loads.shift()!.load(p, r)));
      let done!: Promise<void>;
      act(() => {
        done = result.current.reload();
      });
      act(() => first.hand([workstationRow('1')], 1, 3));
      await waitFor(() => expect(result.current.rows).toHaveLength(1));
      await act(async () => {
        first.end.reject(new Error('Page 2 failed.'));
        await done;
      });
      expect(result.current.rows).toEqual([]);
      expect(result.current.error?.message).toBe('Page 2 failed.');

      act(() => {
        done = result.current.reload();
      });
      await act(async () => {
        second.end.resolve([workstationRow('1'), workstationRow('2')]);
        await done;
      });
      const third = pagedLoad();
      loads.push(third);
      act(() => {
        done = result.current.reload();
      });
      act(() => third.hand([workstationRow('9')], 1, 3));
      await waitFor(() => expect(result.current.progress).toEqual({ loaded: 1, total: 3 }));
      expect(result.current.rows.map((r) => r.id)).toEqual(['1', '2']);
      await act(async () => {
        third.end.resolve([workstationRow('9')]);
        await done;
      });
      expect(result.current.rows.map((r) => r.id)).toEqual(['9']);
    });
  });
});
