// Small texts of a live tile.
import type { AppliedQuality } from '../realtime/viewing/types';

/** "Server-applied profile: native resolution @ 30 fps" or "… 640×360 @ 10 fps". */
export function qualityTooltip(applied: AppliedQuality | null): string | undefined {
  if (!applied) return undefined;
  const size = applied.maxWidth === 0 ? 'native resolution' : `${applied.maxWidth}×${applied.maxHeight}`;
  return `Server-applied profile: ${size} @ ${applied.targetFps} fps`;
}

export const UNKNOWN_VIEWING_TIP =
  'The presence endpoint could not be reached, so whether anyone is viewing is unknown.';
export const LATENCY_TIP = 'Round-trip time on the selected ICE candidate pair.';
export const FROZEN_TEXT = 'No new frames — feed may be frozen';

export function appliedQualityProfile(applied: AppliedQuality | null): string {
  return applied ? String(applied.profile) : '—';
}
