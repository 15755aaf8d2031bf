// Uploads arriving from the simulated agents, and the cleanup on the service's clock.

import type { AppContext } from '../context.ts';
import { allVms } from '../workstations/store.ts';
import { clipPool } from './files.ts';
import { intakePaused } from './intake.ts';
import { addRecording, uploadScreenshot } from './items.ts';
import { sweepIfDue } from './retention.ts';
import type { MediaKind, MediaRow } from './store.ts';

export async function uploadOne(
  ctx: AppContext,
  vmId: string,
  kind: MediaKind,
  random: () => number,
  now: Date,
): Promise<MediaRow | null> {
  if (kind === 'Screenshot') return uploadScreenshot(ctx, vmId, random, now);
  const clips = await clipPool();
  if (!clips) return null;
  return addRecording(
    ctx,
    { vmId, capturedUtc: now.toISOString(), clip: clips[Math.floor(random() * clips.length)]! },
    now,
  );
}

const UPLOAD_CHANCE = 0.3;

/** One tick of the media side: maybe an upload from an online machine (not while intake is paused), the due cleanup. */
export async function mediaTick(
  ctx: AppContext,
  random: () => number,
  now: Date,
  uploads: boolean,
): Promise<void> {
  sweepIfDue(ctx, now);
  if (!uploads || intakePaused(ctx) || random() >= UPLOAD_CHANCE) return;
  const online = allVms(ctx.db).filter((v) => v.status === 'Online' && v.enrollment_state === 'Enrolled');
  if (online.length === 0) return;
  const vm = online[Math.floor(random() * online.length)]!;
  await uploadOne(ctx, vm.id, random() < 0.5 ? 'Recording' : 'Screenshot', random, now);
}
