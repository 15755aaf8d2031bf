// Quality presets: the largest picture and the frame rate the agent sends for each.

export const QUALITY_PRESETS = ['Thumbnail', 'Low', 'Balanced', 'High', 'Native'] as const;
export type QualityPreset = (typeof QUALITY_PRESETS)[number];

export interface AppliedQuality {
  profile: QualityPreset;
  /** 0: the source's own resolution. */
  maxWidth: number;
  maxHeight: number;
  targetFps: number;
}

const TABLE: Record<QualityPreset, Omit<AppliedQuality, 'profile'>> = {
  Thumbnail: { maxWidth: 320, maxHeight: 180, targetFps: 5 },
  Low: { maxWidth: 640, maxHeight: 360, targetFps: 10 },
  Balanced: { maxWidth: 1280, maxHeight: 720, targetFps: 15 },
  High: { maxWidth: 1920, maxHeight: 1080, targetFps: 30 },
  Native: { maxWidth: 0, maxHeight: 0, targetFps: 30 },
};

/** The service's choice when the console leaves it open. */
export const DEFAULT_PRESET: QualityPreset = 'Balanced';

export function isPreset(value: unknown): value is QualityPreset {
  return typeof value === 'string' && (QUALITY_PRESETS as readonly string[]).includes(value);
}

export function appliedQuality(preset: QualityPreset): AppliedQuality {
  return { profile: preset, ...TABLE[preset] };
}

/** The picture size the agent draws: the preset's box fitted to the source, never larger than it. */
export function pictureSize(
  q: AppliedQuality,
  source: { width: number; height: number },
): { width: number; height: number } {
  if (q.maxWidth === 0 || q.maxHeight === 0) return { ...source };
  const scale = Math.min(1, q.maxWidth / source.width, q.maxHeight / source.height);
  // Even sizes: video encoders want them.
  const even = (n: number): number => Math.max(2, Math.round((n * scale) / 2) * 2);
  return { width: even(source.width), height: even(source.height) };
}
