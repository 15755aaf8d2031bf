import { act, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useShotImage, useShotImages, type ShotImages } from './useShotImages';

/** A load whose answers the test gives, one reference at a time. */
function manualLoad() {
  const pending = new Map<string, { resolve: (b: Blob) => void; reject: (e: Error) => void }>();
  const signals = new Map<string, AbortSignal>();
  const load = vi.fn(
    (ref: string, signal: AbortSignal) =>
      new Promise<Blob>((resolve, reject) => {
        pending.set(ref, { resolve, reject });
        signals.set(ref, signal);
      }),
  );
  const answer = async (ref: string, ok = true): Promise<void> => {
    const p = pending.get(ref);
    if (!p) throw new Error(`${ref} was not asked for`);
    pending.delete(ref);
    await act(async () => (ok ? p.resolve(new Blob(['png'])) : p.reject(new Error('gone'))));
  };
  return { load, answer, signals };
}

const draws = new Map<string, number>();

function Card({ images, shotRef }: { images: ShotImages; shotRef: string | null }) {
  const image = useShotImage(images, shotRef);
  const name = shotRef ?? 'none';
  draws.set(name, (draws.get(name) ?? 0) + 1);
  return (
    <p data-testid={name}>
      {image === null ? 'no image' : image.status === 'ready' ? image.url : image.status}
    </p>
  );
}

function Grid({
  refs,
  load,
  paused = false,
}: {
  refs: string[];
  load: (ref: string, signal: AbortSignal) => Promise<Blob>;
  paused?: boolean;
}) {
  const images = useShotImages(refs, { load, paused });
  draws.set('grid', (draws.get('grid') ?? 0) + 1);
  return (
    <>
      {refs.map((ref) => (
        <Card key={ref} images={images} shotRef={ref} />
      ))}
      <Card images={images} shotRef={null} />
    </>
  );
}

let made = 0;
const revoked: string[] = [];
beforeEach(() => {
  made = 0;
  revoked.length = 0;
  draws.clear();
  URL.createObjectURL = vi.fn(() => `blob:test/${++made}`);
  URL.revokeObjectURL = vi.fn((url: string) => void revoked.push(url));
});

describe('screenshot images', () => {
  it('tells an arrival only to the card that shows it, and marks a failed one', async () => {
    const { load, answer } = manualLoad();
    render(<Grid refs={['a', 'b', 'c']} load={load} />);
    expect(screen.getByTestId('a').textContent).toBe('loading');
    expect(screen.getByTestId('none').textContent).toBe('no image');
    const before = new Map(draws);

    await answer('b');
    expect(screen.getByTestId('b').textContent).toBe('blob:test/1');
    expect(draws.get('b')).toBe(before.get('b')! + 1);
    for (const other of ['grid', 'a', 'c', 'none']) expect(draws.get(other)).toBe(before.get(other));

    await answer('a', false);
    expect(screen.getByTestId('a').textContent).toBe('failed');
    expect(draws.get('grid')).toBe(before.get('grid'));
  });

  it('loads a few at a time, releases what leaves the page, keeps nothing that arrives after it left', async () => {
    const { load, answer } = manualLoad();
    const refs = Array.from({ length: 8 }, (_, i) => `r${i}`);
    const { rerender, unmount } = render(<Grid refs={refs} load={load} />);
    expect(load.mock.calls.map(([ref]) => ref)).toEqual(refs.slice(0, 6));
    await answer('r0');
    expect(load).toHaveBeenCalledTimes(7);

    // The next page: r0 (held) is released, r1 (still loading) is dropped when it comes.
    rerender(<Grid refs={['n0', 'r7']} load={load} />);
    expect(revoked).toEqual(['blob:test/1']);
    await answer('r1');
    expect(made).toBe(1);
    await answer('r6');
    expect(load.mock.calls.map(([ref]) => ref)).toContain('n0');
    await answer('r7');
    expect(screen.getByTestId('r7').textContent).toBe('blob:test/2');

    unmount();
    expect(revoked).toEqual(['blob:test/1', 'blob:test/2']);
  });

  it('stops the loads in flight while paused (a page loads) and asks again for what is still wanted', async () => {
    const { load, answer, signals } = manualLoad();
    const refs = Array.from({ length: 7 }, (_, i) => `r${i}`);
    const { rerender } = render(<Grid refs={refs} load={load} />);
    await answer('r0');
    expect(load).toHaveBeenCalledTimes(7);

    rerender(<Grid refs={refs} load={load} paused />);
    expect(refs.slice(1).map((ref) => signals.get(ref)?.aborted)).toEqual(refs.slice(1).map(() => true));
    // A stopped load that answers anyway is not kept.
    await answer('r1');
    expect(made).toBe(1);
    expect(screen.getByTestId('r1').textContent).toBe('loading');
    expect(screen.getByTestId('r0').textContent).toBe('blob:test/1');

    rerender(<Grid refs={refs} load={load} />);
    expect(load.mock.calls.slice(7).map(([ref]) => ref)).toEqual(refs.slice(1));
    await answer('r1');
    expect(screen.getByTestId('r1').textContent).toBe('blob:test/2');
  });
});
