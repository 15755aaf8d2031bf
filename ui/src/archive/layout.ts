// Where a saved file goes inside the archive folder:
//
//   archivePathOf(item) === 'Zer Ere (VM 7)/2024-05-01/Recordings/09-30-05_a1b2c3d4.mp4'
//
// Every segment is made to pass the host's own segment rules (at most 120 bytes of UTF-8, none of the
// characters it refuses, no trailing space or dot), so no item can fail at the write for its name alone
// and hold back the items behind it.

import type { PendingMediaItem } from './types';

/** The host refuses a segment longer than this, counted in UTF-8. */
export const MAX_SEGMENT_BYTES = 120;
const MAX_NAME_CHARACTERS = 80;

// Characters the host refuses: the reserved ones, controls (C0, DEL, C1) and the bidirectional
// embeddings, overrides and isolates.
// eslint-disable-next-line no-control-regex -- finding control characters is the point
const REFUSED = /[<>:"/\\|?*\u0000-\u001f\u007f-\u009f\u202a-\u202e\u2066-\u2069]/u;
const LONE_SURROGATE = /[\ud800-\udfff]/u;
const TRAILING_DOTS_AND_SPACES = /[. ]+$/;

function utf8Length(character: string): number {
  const code = character.codePointAt(0) ?? 0;
  if (code < 0x80) return 1;
  if (code < 0x800) return 2;
  if (code < 0x10000) return 3;
  return 4;
}

/** At most `maxBytes` of UTF-8, cut between whole characters. */
function cutToBytes(characters: readonly string[], maxBytes: number): string[] {
  let used = 0;
  const kept: string[] = [];
  for (const c of characters) {
    used += utf8Length(c);
    if (used > maxBytes) break;
    kept.push(c);
  }
  return kept;
}

/**
 * A name the host will accept as one segment, or `fallback` when nothing usable is left.
 * `maxBytes` leaves room for what the caller puts around the name.
 */
export function safeName(text: string, fallback: string, maxBytes = MAX_SEGMENT_BYTES): string {
  // Iterating by code point keeps surrogate pairs whole; a lone half (which cannot be written as
  // UTF-8 at all) is replaced like a refused character.
  const replaced = Array.from(text, (c) => (REFUSED.test(c) || LONE_SURROGATE.test(c) ? '_' : c)).join('');
  const trimmed = replaced.replace(TRAILING_DOTS_AND_SPACES, '').trim();
  const cut = cutToBytes(Array.from(trimmed).slice(0, MAX_NAME_CHARACTERS), maxBytes).join('');
  // Trimming white space can bare a dot again (and the other way round), so both run until neither changes.
  let result = cut;
  for (let before = ''; before !== result;) {
    before = result;
    result = result.replace(TRAILING_DOTS_AND_SPACES, '').trim();
  }
  return result === '' ? fallback : result;
}

const two = (n: number): string => String(n).padStart(2, '0');

/** The identifier part of a file name: letters and digits of the key's last part, at most 8. */
export function fileIdOf(item: Pick<PendingMediaItem, 'kind' | 'key'>): string {
  const source = item.kind === 'Recording' ? item.key : item.key.slice(item.key.lastIndexOf('/') + 1);
  return source.replace(/[^A-Za-z0-9]/g, '').slice(0, 8);
}

/** The four segments of an item's place in the archive, in the computer's local time. */
export function archiveSegmentsOf(item: PendingMediaItem): [string, string, string, string] {
  const employee = safeName(`${item.employeeName} (${item.vmName})`, 'Unknown');
  const at = new Date(item.capturedUtc);
  const date = `${String(at.getFullYear()).padStart(4, '0')}-${two(at.getMonth() + 1)}-${two(at.getDate())}`;
  const kind = item.kind === 'Recording' ? 'Recordings' : 'Screenshots';
  const stem = `${two(at.getHours())}-${two(at.getMinutes())}-${two(at.getSeconds())}_${fileIdOf(item)}.`;
  const rawExtension = item.fileExtension || (item.kind === 'Recording' ? 'mp4' : 'jpg');
  // The extension gets what the stem leaves of the host's limit, so the whole file name fits.
  const extension = safeName(rawExtension, 'bin', MAX_SEGMENT_BYTES - stem.length);
  return [employee, date, kind, `${stem}${extension}`];
}

export function archivePathOf(item: PendingMediaItem): string {
  return archiveSegmentsOf(item).join('/');
}
