import { describe, expect, it } from 'vitest';
import { askLowDelay } from './lowDelay';

const receiver = (knobs: object): RTCRtpReceiver => knobs as unknown as RTCRtpReceiver;

describe('askLowDelay', () => {
  it.each([
    ['a current engine', { jitterBufferTarget: null, playoutDelayHint: null }, 'jitterBufferTarget'],
    ['Chromium 102', { playoutDelayHint: null }, 'playoutDelayHint'],
    ['an engine with neither', {}, null],
  ])('on %s sets %s to zero', (_name, knobs, expected) => {
    const r = receiver({ ...knobs });
    expect(askLowDelay(r)).toBe(expected);
    if (expected) expect((r as unknown as Record<string, unknown>)[expected]).toBe(0);
    if (expected === 'jitterBufferTarget') expect((r as unknown as DelayKnobs).playoutDelayHint).toBeNull();
  });

  it('leaves the stream alone when the engine refuses the value', () => {
    const r = receiver({
      set jitterBufferTarget(_v: number) {
        throw new RangeError('refused');
      },
    });
    expect(askLowDelay(r)).toBeNull();
  });
});

interface DelayKnobs {
  playoutDelayHint?: number | null;
}
