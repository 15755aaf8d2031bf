// The demo estate's media: three days of recordings per machine and a stored image for every activity
// screenshot, all waiting to be saved.

import type { AppContext } from '../context.ts';
import { seededId, seededRandom } from '../seed/random.ts';
import { allVms } from '../workstations/store.ts';
import { clipPool, emptyMediaRoot } from './files.ts';
import { addRecording, addScreenshot } from './items.ts';

const RECORDING_DAYS = 3;
const RECORDING_HOURS = [9, 11, 14, 16];

export async function seedMedia(ctx: AppContext, now = new Date()): Promise<void> {
  emptyMediaRoot(ctx);
  const clips = await clipPool();
  const random = seededRandom(20_261_201);
  const vms = allVms(ctx.db).filter((v) => v.enrollment_state === 'Enrolled' && v.last_seen_utc !== null);
  const samples = ctx.db
    .prepare(
      'SELECT vm_id, captured_utc, screenshot_ref FROM activity_samples WHERE screenshot_ref IS NOT NULL',
    )
    .all() as { vm_id: string; captured_utc: string; screenshot_ref: string }[];
  ctx.db.transaction(() => {
    vms.forEach((vm, index) => {
      if (!clips) return;
      for (let day = 0; day < RECORDING_DAYS; day++) {
        for (const hour of RECORDING_HOURS) {
          const at =
            Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate() - day, hour) +
            Math.floor(random() * 3_000_000);
          if (at > now.getTime()) continue;
          addRecording(
            ctx,
            {
              id: seededId(random),
              vmId: vm.id,
              capturedUtc: new Date(at).toISOString(),
              clip: clips[(index + day + hour) % clips.length]!,
              onDemand: random() < 0.1,
            },
            now,
          );
        }
      }
    });
    for (const s of samples) {
      addScreenshot(
        ctx,
        {
          vmId: s.vm_id,
          capturedUtc: s.captured_utc,
          ref: s.screenshot_ref,
          picture: Math.floor(random() * 8),
        },
        now,
      );
    }
  })();
}
