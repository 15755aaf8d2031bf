import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFrameBatch } from './frameBatch';

afterEach(() => vi.useRealTimers());

describe('createFrameBatch', () => {
  it('hands over everything added before the next frame at once, in order', async () => {
    const flush = vi.fn();
    const batch = createFrameBatch<number>(flush);
    batch.add(1);
    batch.add(2);
    batch.add(3);
    expect(flush).not.toHaveBeenCalled();
    await new Promise((resolve) => requestAnimationFrame(resolve));
    await vi.waitFor(() => expect(flush).toHaveBeenCalledTimes(1));
    expect(flush).toHaveBeenCalledWith([1, 2, 3]);
    batch.add(4);
    await vi.waitFor(() => expect(flush).toHaveBeenLastCalledWith([4]));
    expect(flush).toHaveBeenCalledTimes(2);
  });

  it('hands over by a timer where no frame comes, and drops what waits when cancelled', () => {
    vi.useFakeTimers({
      toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'],
    });
    vi.stubGlobal('requestAnimationFrame', undefined);
    try {
      const flush = vi.fn();
      const batch = createFrameBatch<string>(flush);
      batch.add('a');
      vi.advanceTimersByTime(100);
      expect(flush).toHaveBeenCalledWith(['a']);
      batch.add('b');
      batch.cancel();
      vi.advanceTimersByTime(500);
      expect(flush).toHaveBeenCalledTimes(1);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
