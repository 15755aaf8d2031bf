// The stored media files: a folder of the stand-in's own, and the demo pictures and clips put into it.
//
// Clips are made with ffmpeg, a few distinct ones once per machine (cached in the system's temporary
// folder), and every stored recording is one of them with the item's key in an EBML Void element: a
// playable WebM whose bytes and digest are its own. Screenshots are drawn PNGs varied by a text chunk.

import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  renameSync,
  rmSync,
  unlinkSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { AppContext } from '../context.ts';
import { pngWithText, screenshotPng } from '../activity/screenshot.ts';

const CLIP_POOL = 6;
const CLIP_SECONDS = 4;
const SHOT_POOL = 8;
const POOL_VERSION = 'v1';

const roots = new WeakMap<object, string>();

/** The folder holding the stored files: under the data folder, or a throwaway one for in-memory stand-ins. */
export function mediaRoot(ctx: AppContext): string {
  let root = roots.get(ctx.db);
  if (!root) {
    if (ctx.settings.dataDir) {
      root = join(ctx.settings.dataDir, 'media');
      mkdirSync(root, { recursive: true });
    } else {
      root = mkdtempSync(join(tmpdir(), 'orvalis-standin-media-'));
    }
    roots.set(ctx.db, root);
  }
  return root;
}

/** Removes a throwaway folder when its stand-in closes; a data folder's files stay. */
export function releaseMediaRoot(ctx: AppContext): void {
  const root = roots.get(ctx.db);
  if (root && !ctx.settings.dataDir) rmSync(root, { recursive: true, force: true });
  roots.delete(ctx.db);
}

/** Empties the folder for a fresh seed. */
export function emptyMediaRoot(ctx: AppContext): void {
  const root = mediaRoot(ctx);
  rmSync(root, { recursive: true, force: true });
  mkdirSync(root, { recursive: true });
}

export interface StoredFile {
  sizeBytes: number;
  sha256: string;
}

export function storeFile(ctx: AppContext, name: string, bytes: Buffer): StoredFile {
  writeFileSync(join(mediaRoot(ctx), name), bytes);
  return { sizeBytes: bytes.length, sha256: createHash('sha256').update(bytes).digest('hex') };
}

export function readStored(ctx: AppContext, name: string): Buffer | null {
  try {
    return readFileSync(join(mediaRoot(ctx), name));
  } catch {
    return null;
  }
}

/** Deletes a stored file; a file already gone counts as deleted. Throws the system's error otherwise. */
export function deleteStored(ctx: AppContext, name: string): void {
  try {
    unlinkSync(join(mediaRoot(ctx), name));
  } catch (e) {
    if ((e as NodeJS.ErrnoException).code !== 'ENOENT') throw e;
  }
}

let shots: Buffer[] | null = null;

/** A screenshot picture for an item, varied by its key. */
export function screenshotBytes(pick: number, key: string): Buffer {
  shots ??= Array.from({ length: SHOT_POOL }, (_, i) => screenshotPng(`desk-${i}`));
  return pngWithText(shots[pick % SHOT_POOL]!, 'Comment', key);
}

// ---- clips ----

let clips: Promise<Buffer[] | null> | null = null;
let warned = false;

function run(cmd: string, args: string[]): Promise<void> {
  return new Promise((resolve, reject) => {
    execFile(cmd, args, { timeout: 60_000 }, (error, _stdout, stderr) =>
      error ? reject(Object.assign(error, { stderr })) : resolve(),
    );
  });
}

async function makeClip(folder: string, index: number): Promise<Buffer> {
  const target = join(folder, `clip-${index}.webm`);
  if (!existsSync(target)) {
    const part = `${target}.${process.pid}.${Date.now()}.part.webm`;
    const source = index % 2 === 0 ? 'testsrc2' : 'smptebars';
    await run('ffmpeg', [
      '-hide_banner',
      '-loglevel',
      'error',
      '-y',
      '-f',
      'lavfi',
      '-i',
      `${source}=size=320x180:rate=10:duration=${CLIP_SECONDS}`,
      '-vf',
      `hue=h=${index * 60}`,
      '-c:v',
      'libvpx',
      '-b:v',
      '150k',
      '-deadline',
      'realtime',
      '-cpu-used',
      '8',
      '-an',
      part,
    ]);
    // Several stand-ins may make the pool at once; the rename makes whichever finishes last win whole.
    renameSync(part, target);
  }
  return readFileSync(target);
}

/** The clip pool, or null (with one clear message) when ffmpeg is missing or fails. */
export function clipPool(): Promise<Buffer[] | null> {
  clips ??= (async () => {
    const folder = join(tmpdir(), `orvalis-standin-clips-${POOL_VERSION}`);
    mkdirSync(folder, { recursive: true });
    try {
      const made: Buffer[] = [];
      for (let i = 0; i < CLIP_POOL; i++) made.push(await makeClip(folder, i));
      return made;
    } catch (e) {
      if (!warned) {
        const missing = (e as NodeJS.ErrnoException).code === 'ENOENT';
        process.stderr.write(
          missing
            ? 'standin: ffmpeg was not found, so no demo recordings are made (scripts/setup installs it)\n'
            : `standin: ffmpeg could not make the demo clips, so no recordings are made: ${String((e as { stderr?: string }).stderr || e)}\n`,
        );
        warned = true;
      }
      return null;
    }
  })();
  return clips;
}

export const CLIP_DURATION_SECONDS = CLIP_SECONDS;

function vintLength(first: number): number {
  for (let n = 1; n <= 8; n++) if (first & (0x80 >> (n - 1))) return n;
  throw new Error('bad EBML number');
}

function readVint(bytes: Buffer, at: number): { value: number; length: number; unknown: boolean } {
  const length = vintLength(bytes[at]!);
  let value = bytes[at]! & (0xff >> length);
  let allOnes = value === 0xff >> length;
  for (let i = 1; i < length; i++) {
    value = value * 256 + bytes[at + i]!;
    if (bytes[at + i] !== 0xff) allOnes = false;
  }
  return { value, length, unknown: allOnes };
}

function writeVint(target: Buffer, at: number, length: number, value: number): void {
  let v = value;
  for (let i = length - 1; i >= 1; i--) {
    target[at + i] = v % 256;
    v = Math.floor(v / 256);
  }
  target[at] = (0x80 >> (length - 1)) | v;
}

/** The clip with a Void element carrying `tag` at the end of its segment, the segment's size grown to match. */
export function clipWithTag(clip: Buffer, tag: string): Buffer {
  const payload = Buffer.from(tag, 'utf8');
  const voidElement = Buffer.alloc(1 + 8 + payload.length);
  voidElement[0] = 0xec;
  writeVint(voidElement, 1, 8, payload.length);
  payload.copy(voidElement, 9);
  const out = Buffer.concat([clip, voidElement]);
  // EBML header: 4-byte id, size, body; then the Segment's 4-byte id and size.
  const header = readVint(out, 4);
  const segmentAt = 4 + header.length + header.value;
  if (out.readUInt32BE(segmentAt) !== 0x18538067) throw new Error('not a WebM clip');
  const size = readVint(out, segmentAt + 4);
  if (!size.unknown) writeVint(out, segmentAt + 4, size.length, size.value + voidElement.length);
  return out;
}
