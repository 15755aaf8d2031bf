// A live screen wants the newest picture now, not the smoothest playback: the receiver is asked to hold
// no frames in its jitter buffer beyond what decoding needs. Engines name this differently: current
// ones `jitterBufferTarget` (milliseconds), Chromium 102 (the desktop host's engine) `playoutDelayHint`
// (seconds). Asked here rather than left to the agent, which need not mark its video for it.

interface DelayKnobs {
  jitterBufferTarget?: number | null;
  playoutDelayHint?: number | null;
}

/** Which knob was set: 'jitterBufferTarget', 'playoutDelayHint', or null where the engine has neither. */
export function askLowDelay(receiver: RTCRtpReceiver): keyof DelayKnobs | null {
  const knobs = receiver as unknown as DelayKnobs;
  const has = (knob: keyof DelayKnobs): boolean => knob in (receiver as object);
  try {
    if (has('jitterBufferTarget')) {
      knobs.jitterBufferTarget = 0;
      return 'jitterBufferTarget';
    }
    if (has('playoutDelayHint')) {
      knobs.playoutDelayHint = 0;
      return 'playoutDelayHint';
    }
  } catch {
    // An engine that refuses the value keeps its own buffer; the stream plays all the same.
  }
  return null;
}
