// How an attachment is shown. Only raster pictures whose bytes really are the picture type they claim
// are shown inline (and opened in a window); everything else, SVG included, is a download tile, since
// a document opened from an address of the console's origin could run script with its session.
import { byteSizeText } from '../kit/formats';

const SIGNATURES: Record<string, (b: Uint8Array) => boolean> = {
  'image/png': (b) => [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a].every((x, i) => b[i] === x),
  'image/jpeg': (b) => b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff,
  'image/gif': (b) => text(b, 0, 4) === 'GIF8',
  'image/webp': (b) => text(b, 0, 4) === 'RIFF' && text(b, 8, 12) === 'WEBP',
};

function text(bytes: Uint8Array, from: number, to: number): string {
  return String.fromCharCode(...bytes.slice(from, to));
}

/** The media type without parameters, lower case. */
export function bareType(contentType: string | null | undefined): string {
  return (contentType ?? '').split(';')[0]!.trim().toLowerCase();
}

export function isRasterImage(contentType: string | null | undefined): boolean {
  return bareType(contentType) in SIGNATURES;
}

/** Bytes a picture must start with to be shown; this many are read. */
export const SIGNATURE_BYTES = 12;

export type AttachmentView = 'image' | 'loadingImage' | 'tile';

/**
 * How to show an attachment: a raster type is first fetched (`head` null until then) and shown only
 * when its first bytes match the type it claims; anything else is a tile.
 */
export function attachmentView(
  contentType: string | null | undefined,
  head: Uint8Array | null,
): AttachmentView {
  const check = SIGNATURES[bareType(contentType)];
  if (!check) return 'tile';
  if (head === null) return 'loadingImage';
  return check(head) ? 'image' : 'tile';
}

/** "3.4 MB", "512 B"; empty for a missing or zero size. */
export function attachmentSizeText(bytes: number | null | undefined): string {
  return bytes ? byteSizeText(bytes) : '';
}
