// Frozen-feed detection: a feed is stalled once its decoded-frame count has not moved for 6 seconds.
// The live tiles use it too.

import type { StatsSample } from './stats';

export const STALL_AFTER_MS = 6000;

export interface FeedProgress {
  framesDecoded: number;
  /** Time (of the sample) when the count last changed. */
  lastAdvance: number;
}

export function advanceProgress(
  previous: FeedProgress | null,
  sample: StatsSample | null,
  stallAfterMs: number = STALL_AFTER_MS,
): { progress: FeedProgress | null; stalled: boolean } {
  if (!sample) return { progress: previous, stalled: false };
  if (!previous || previous.framesDecoded !== sample.framesDecoded) {
    return { progress: { framesDecoded: sample.framesDecoded, lastAdvance: sample.time }, stalled: false };
  }
  return { progress: previous, stalled: sample.time - previous.lastAdvance >= stallAfterMs };
}
