// The "Source resolution" row: what the machine captures, from its record.

import type { WorkstationDisplay } from '../workstations/types';
import { UNKNOWN } from '../realtime/viewing/stats';

const RESOLUTION = /^\s*(\d+)\s*[x×]\s*(\d+)\s*$/i;

export function sourceResolutionText(
  sourceResolution: string | null | undefined,
  displays: readonly WorkstationDisplay[] | null | undefined,
  selectedDisplayId: string | null,
): string {
  const match = RESOLUTION.exec(sourceResolution ?? '');
  if (match) return `${Number(match[1])}×${Number(match[2])}`;
  const list = displays ?? [];
  const display = (selectedDisplayId ? list.find((d) => d.id === selectedDisplayId) : undefined) ?? list[0];
  if (display && display.width > 0 && display.height > 0) return `${display.width}×${display.height}`;
  return UNKNOWN;
}
