// The estate the archive sync is measured on: a given number of waiting recordings of mixed sizes.
// Each is a real clip padded to its size inside the WebM (a Void element), so every file stays playable.

import type { AppContext } from '../context.ts';
import { allVms } from '../workstations/store.ts';
import { clipPool } from './files.ts';
import { addRecording } from './items.ts';

// Relative weights of the sizes: many small files, a few large ones.
const MIX = [1, 1, 1, 2, 2, 4, 8, 16];

export async function benchEstate(
  ctx: AppContext,
  count: number,
  totalBytes: number,
  now: Date,
): Promise<{ count: number; totalBytes: number } | null> {
  const clips = await clipPool();
  if (!clips) return null;
  ctx.db
    .prepare("UPDATE media_items SET saved_utc = ?, saved_device = 'seed' WHERE saved_utc IS NULL")
    .run(now.toISOString());
  const vms = allVms(ctx.db).filter((v) => v.enrollment_state === 'Enrolled');
  const weights = Array.from({ length: count }, (_, i) => MIX[i % MIX.length]!);
  const unit = totalBytes / weights.reduce((s, w) => s + w, 0);
  let made = 0;
  ctx.db.transaction(() => {
    weights.forEach((weight, i) => {
      const clip = clips[i % clips.length]!;
      const padding = Math.max(0, Math.round(weight * unit) - clip.length - 64);
      const row = addRecording(
        ctx,
        {
          vmId: vms[i % vms.length]!.id,
          capturedUtc: new Date(now.getTime() - (count - i) * 1000).toISOString(),
          clip,
        },
        now,
        padding,
      );
      made += row.size_bytes;
    });
  })();
  return { count, totalBytes: made };
}
