// New media items: a file in the store and its record, as an agent's upload makes them.

import { createHash, randomUUID } from 'node:crypto';
import type { AppContext } from '../context.ts';
import { insertSample } from '../activity/store.ts';
import { CLIP_DURATION_SECONDS, clipWithTag, screenshotBytes, storeFile } from './files.ts';
import { insertMedia, type MediaRow } from './store.ts';

function hex(text: string): string {
  return createHash('sha256').update(text).digest('hex');
}

export interface NewRecording {
  vmId: string;
  capturedUtc: string;
  clip: Buffer;
  onDemand?: boolean;
  /** Fixed for the seeded estate; random for uploads. */
  id?: string;
}

/** `padding` grows the file by that many bytes inside the clip (for measured estates). */
export function addRecording(ctx: AppContext, input: NewRecording, now = new Date(), padding = 0): MediaRow {
  const key = input.id ?? randomUUID();
  const bytes = clipWithTag(input.clip, padding > 0 ? key + ' '.repeat(padding) : key);
  const storedName = `rec-${hex(key).slice(0, 32)}.webm`;
  const file = storeFile(ctx, storedName, bytes);
  const row: MediaRow = {
    key,
    kind: 'Recording',
    vm_id: input.vmId,
    captured_utc: input.capturedUtc,
    file_extension: 'webm',
    content_type: 'video/webm',
    size_bytes: file.sizeBytes,
    sha256: file.sha256,
    stored_name: storedName,
    duration_seconds: CLIP_DURATION_SECONDS,
    recording_kind: input.onDemand ? 'OnDemand' : 'Scheduled',
    screenshot_ref: null,
    uploaded_utc: now.toISOString(),
    saved_utc: null,
    saved_device: null,
  };
  insertMedia(ctx.db, row);
  return row;
}

/** The stored image of an activity sample's screenshot; its key is a storage path, as the service keeps them. */
export function addScreenshot(
  ctx: AppContext,
  input: { vmId: string; capturedUtc: string; ref: string; picture: number },
  now = new Date(),
): MediaRow {
  const name = hex(input.ref).slice(0, 24);
  const key = `screenshots/${input.vmId}/${input.capturedUtc.slice(0, 10)}/${name}.png`;
  const bytes = screenshotBytes(input.picture, key);
  const storedName = `shot-${name}.png`;
  const file = storeFile(ctx, storedName, bytes);
  const row: MediaRow = {
    key,
    kind: 'Screenshot',
    vm_id: input.vmId,
    captured_utc: input.capturedUtc,
    file_extension: 'png',
    content_type: 'image/png',
    size_bytes: file.sizeBytes,
    sha256: file.sha256,
    stored_name: storedName,
    duration_seconds: null,
    recording_kind: null,
    screenshot_ref: input.ref,
    uploaded_utc: now.toISOString(),
    saved_utc: null,
    saved_device: null,
  };
  insertMedia(ctx.db, row);
  return row;
}

const TASKS = [
  { name: 'Code', title: 'report.ts - billing - Visual Studio Code', task: 'Invoice totals' },
  { name: 'EXCEL', title: 'Q3 forecast.xlsx - Excel', task: 'Forecast update' },
  { name: 'devenv', title: 'Orders.sln - Microsoft Visual Studio', task: 'Order export fix' },
];

/** An agent's screenshot upload: the activity sample it belongs to and its stored image. */
export function uploadScreenshot(ctx: AppContext, vmId: string, random: () => number, now: Date): MediaRow {
  const app = TASKS[Math.floor(random() * TASKS.length)]!;
  const ref = `shot-${randomUUID()}`;
  insertSample(ctx.db, {
    vm_id: vmId,
    captured_utc: now.toISOString(),
    application_name: app.name,
    url: null,
    window_title: app.title,
    task_label: app.task,
    duration_seconds: 60,
    screenshot_ref: ref,
  });
  return addScreenshot(
    ctx,
    { vmId, capturedUtc: now.toISOString(), ref, picture: Math.floor(random() * 8) },
    now,
  );
}
