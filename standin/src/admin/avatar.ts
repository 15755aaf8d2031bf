// What the own profile picture may be: a raster image sent inline as a base64 data URL, small enough
// to travel with every own-record read. SVG is refused: it can carry script.
import { badRequest } from '../http/errors.ts';

/** About 190 KB of image; a 256 × 256 JPEG is a tenth of that. */
export const MAX_AVATAR_URL_LENGTH = 256 * 1024;

const SIGNATURES: Readonly<Record<string, (bytes: Buffer) => boolean>> = {
  'image/jpeg': (b) => b.length > 3 && b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff,
  'image/png': (b) => b.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])),
  'image/gif': (b) => ['GIF87a', 'GIF89a'].includes(b.subarray(0, 6).toString('latin1')),
  'image/webp': (b) =>
    b.subarray(0, 4).toString('latin1') === 'RIFF' && b.subarray(8, 12).toString('latin1') === 'WEBP',
};

const DATA_URL = /^data:(image\/[a-z]+);base64,([A-Za-z0-9+/]+={0,2})$/;

/** The picture to store: null removes it; anything else must be an accepted image data URL (400 otherwise). */
export function acceptedAvatarUrl(value: unknown): string | null {
  if (value === null) return null;
  if (typeof value !== 'string')
    throw badRequest('The picture must be a data URL or null.', 'invalid_avatar');
  if (value.length > MAX_AVATAR_URL_LENGTH)
    throw badRequest('The picture is too large (at most 256 KB).', 'avatar_too_large');
  const match = DATA_URL.exec(value);
  const check = match ? SIGNATURES[match[1]!] : undefined;
  if (!match || !check)
    throw badRequest('The picture must be a JPEG, PNG, GIF or WebP image.', 'invalid_avatar');
  if (!check(Buffer.from(match[2]!, 'base64')))
    throw badRequest('The picture is not a valid image of its stated type.', 'invalid_avatar');
  return value;
}
