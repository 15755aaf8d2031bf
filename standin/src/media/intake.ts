// The server's space as the stand-in pretends it: a fixed capacity, filled by what it stores; intake of new
// uploads pauses while too much waits to be saved.

import type { AppContext } from '../context.ts';
import { allStoredBytes, pendingTotals, readState, writeState } from './store.ts';

const DEFAULT_CAPACITY = 20 * 1024 ** 3;
const DEFAULT_INTAKE_LIMIT = 2 * 1024 ** 3;

function numberState(ctx: AppContext, name: string, fallback: number): number {
  const raw = readState(ctx.db, name);
  return raw === null ? fallback : Number(raw);
}

export function serverSpace(ctx: AppContext): { totalBytes: number; freeBytes: number } {
  const totalBytes = numberState(ctx, 'capacityBytes', DEFAULT_CAPACITY);
  return { totalBytes, freeBytes: Math.max(0, totalBytes - allStoredBytes(ctx.db)) };
}

/** Waiting bytes above which the agents are told to stop uploading. */
export function intakeLimit(ctx: AppContext): number {
  return numberState(ctx, 'intakeLimitBytes', DEFAULT_INTAKE_LIMIT);
}

export function intakePaused(ctx: AppContext): boolean {
  const t = pendingTotals(ctx.db, null);
  return t.recordingBytes + t.screenshotBytes > intakeLimit(ctx);
}

export function setSpace(
  ctx: AppContext,
  parts: { capacityBytes?: number; intakeLimitBytes?: number },
): void {
  if (parts.capacityBytes !== undefined) writeState(ctx.db, 'capacityBytes', String(parts.capacityBytes));
  if (parts.intakeLimitBytes !== undefined)
    writeState(ctx.db, 'intakeLimitBytes', String(parts.intakeLimitBytes));
}
