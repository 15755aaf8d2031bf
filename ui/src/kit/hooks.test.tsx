import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { act, render, renderHook, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useGuardedLoad } from './useGuardedLoad';
import { useObjectUrl, useObjectUrls } from './useObjectUrl';
import { usePoller } from './usePoller';
import { useRequestGuard } from './useRequestGuard';

describe('useRequestGuard', () => {
  function Loader({
    query,
    answers,
  }: {
    query: string;
    answers: Map<string, (v: string) => void>;
  }): ReactElement {
    const guard = useRequestGuard();
    const [shown, setShown] = useState('none');
    useEffect(() => {
      const ticket = guard.begin();
      void new Promise<string>((resolve) => answers.set(query, resolve)).then((v) => {
        if (ticket.isCurrent()) setShown(v);
      });
    }, [guard, query, answers]);
    return <p>{shown}</p>;
  }

  it('applies only the answer of the latest inputs', async () => {
    const answers = new Map<string, (v: string) => void>();
    const { rerender } = render(<Loader query="a" answers={answers} />);
    rerender(<Loader query="b" answers={answers} />);
    await act(async () => answers.get('b')?.('answer b'));
    await act(async () => answers.get('a')?.('answer a'));
    expect(screen.getByText('answer b')).toBeInTheDocument();
  });

  it('makes tickets stale when the page closes', () => {
    const { result, unmount } = renderHook(() => useRequestGuard());
    const ticket = result.current.begin();
    expect(ticket.isCurrent()).toBe(true);
    unmount();
    expect(ticket.isCurrent()).toBe(false);
  });
});

describe('usePoller', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('runs at once, then after each settled run, and stops with its page', async () => {
    let finish: (() => void) | undefined;
    const task = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    const { unmount } = renderHook(() => usePoller(task, 15_000));
    expect(task).toHaveBeenCalledTimes(1);
    // A slow run delays the next one instead of overlapping it.
    await act(async () => vi.advanceTimersByTime(30_000));
    expect(task).toHaveBeenCalledTimes(1);
    await act(async () => finish?.());
    await act(async () => vi.advanceTimersByTime(15_000));
    expect(task).toHaveBeenCalledTimes(2);
    unmount();
    await act(async () => finish?.());
    await act(async () => vi.advanceTimersByTime(60_000));
    expect(task).toHaveBeenCalledTimes(2);
  });

  it('keeps polling after a failed run and stays idle while disabled', async () => {
    const task = vi.fn(() => Promise.reject(new Error('down')));
    const { rerender } = renderHook(({ enabled }) => usePoller(task, 1000, { enabled }), {
      initialProps: { enabled: true },
    });
    await act(async () => {}); // let the failed run settle
    await act(async () => vi.advanceTimersByTime(1000));
    expect(task).toHaveBeenCalledTimes(2);
    rerender({ enabled: false });
    await act(async () => vi.advanceTimersByTime(10_000));
    expect(task).toHaveBeenCalledTimes(2);
  });
});

describe('object-URL holders', () => {
  beforeEach(() => {
    let n = 0;
    URL.createObjectURL = vi.fn(() => `blob:test/${++n}`);
    URL.revokeObjectURL = vi.fn();
  });

  it('useObjectUrl releases the old address when the blob changes and on close', () => {
    const { result, rerender, unmount } = renderHook(({ blob }) => useObjectUrl(blob), {
      initialProps: { blob: new Blob(['a']) as Blob | null },
    });
    const first = result.current;
    expect(first).toMatch(/^blob:test\//);
    rerender({ blob: new Blob(['b']) });
    expect(URL.revokeObjectURL).toHaveBeenCalledWith(first);
    const second = result.current;
    rerender({ blob: null });
    expect(result.current).toBeNull();
    expect(URL.revokeObjectURL).toHaveBeenCalledWith(second);
    unmount();
  });

  it('useObjectUrls releases everything it made when the page closes', () => {
    const { result, unmount } = renderHook(() => useObjectUrls());
    const a = result.current.make(new Blob(['a']));
    const b = result.current.make(new Blob(['b']));
    result.current.release(a);
    expect(URL.revokeObjectURL).toHaveBeenCalledTimes(1);
    unmount();
    expect(URL.revokeObjectURL).toHaveBeenLastCalledWith(b);
    expect(URL.revokeObjectURL).toHaveBeenCalledTimes(2);
  });
});

describe('useGuardedLoad', () => {
  function answers() {
    const pending = new Map<string, { resolve: (v: string) => void; reject: (e: unknown) => void }>();
    const load = (key: string) => (): Promise<string> =>
      new Promise<string>((resolve, reject) => pending.set(key, { resolve, reject }));
    return { pending, load };
  }

  it('loads on new inputs, drops an older answer that lands late, and reloads on demand', async () => {
    const { pending, load } = answers();
    const loads = { a: load('a'), b: load('b') };
    const { result, rerender } = renderHook(
      ({ key }: { key: 'a' | 'b' }) => useGuardedLoad(loads[key], 'Failed.'),
      {
        initialProps: { key: 'a' },
      },
    );
    expect(result.current).toMatchObject({ data: null, loading: true, error: null });
    rerender({ key: 'b' });
    await act(async () => pending.get('b')!.resolve('answer b'));
    await act(async () => pending.get('a')!.resolve('answer a'));
    expect(result.current).toMatchObject({ data: 'answer b', loading: false, error: null });

    act(() => result.current.reload());
    expect(result.current).toMatchObject({ data: null, loading: true });
    await act(async () => pending.get('b')!.reject(new Error('')));
    expect(result.current).toMatchObject({ data: null, loading: false, error: 'Failed.' });
  });

  it('keeps the shown data while the next load runs when asked, and loads nothing without a loader', async () => {
    const { pending, load } = answers();
    const loads = { a: load('a'), b: load('b'), none: null };
    const { result, rerender } = renderHook(
      ({ key }: { key: 'a' | 'b' | 'none' }) => useGuardedLoad(loads[key], 'Failed.', { keepData: true }),
      { initialProps: { key: 'none' } },
    );
    expect(result.current).toMatchObject({ data: null, loading: false });
    rerender({ key: 'a' });
    await act(async () => pending.get('a')!.resolve('answer a'));
    rerender({ key: 'b' });
    expect(result.current).toMatchObject({ data: 'answer a', loading: true });
    await act(async () => pending.get('b')!.reject(new Error('Database unavailable.')));
    expect(result.current).toMatchObject({ data: null, loading: false, error: 'Database unavailable.' });
  });
});
