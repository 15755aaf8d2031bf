// The service's checks of a release before it is published. Field names in the messages are the
// request's, so a client can tell which field is at fault.
import { ServiceError } from '../http/errors.ts';

/** The staged channels an agent can follow, earliest first. */
export const RELEASE_CHANNELS = ['Development', 'Pilot', 'Production'] as const;

export interface CheckedRelease {
  version: string;
  channel: string;
  hash: string;
  signature: string;
  minimumSupportedVersion: string | null;
  downloadUrl: string;
  sizeBytes: number | null;
}

const VERSION = /^\d{1,9}(\.\d{1,9}){1,3}$/;
const HEX64 = /^[0-9a-fA-F]{64}$/;
const BASE64 = /^[A-Za-z0-9+/]+={0,2}$/;

const refuse = (field: string, message: string): ServiceError =>
  new ServiceError(400, message, 'invalid_release', field);

function text(body: Record<string, unknown>, field: string): string {
  const v = body[field];
  if (v === undefined || v === null) return '';
  if (typeof v !== 'string') throw refuse(field, `${field} must be a text.`);
  return v.trim();
}

/** -1, 0 or 1 as dotted version a is older than, equal to or newer than b. */
export function compareVersions(a: string, b: string): number {
  const pa = a.split('.').map(Number);
  const pb = b.split('.').map(Number);
  for (let i = 0; i < Math.max(pa.length, pb.length); i++) {
    const d = (pa[i] ?? 0) - (pb[i] ?? 0);
    if (d !== 0) return Math.sign(d);
  }
  return 0;
}

export function checkRelease(body: Record<string, unknown>): CheckedRelease {
  const version = text(body, 'version');
  if (!version) throw refuse('version', 'version is required.');
  if (!VERSION.test(version)) throw refuse('version', 'version must be dotted numbers, such as 1.4.2.');

  const channel = text(body, 'channel');
  if (!(RELEASE_CHANNELS as readonly string[]).includes(channel))
    throw refuse('channel', `channel must be one of ${RELEASE_CHANNELS.join(', ')}.`);

  const hash = text(body, 'hash');
  if (!HEX64.test(hash))
    throw refuse('hash', 'hash must be the SHA-256 of the installer as 64 hexadecimal digits.');

  // The stand-in cannot verify a signature against a certificate; it refuses what cannot be one.
  const signature = text(body, 'signature');
  if (!signature) throw refuse('signature', 'signature is required.');
  if (signature.replace(/=+$/, '').length < 16 || !BASE64.test(signature))
    throw refuse('signature', 'signature must be a base64-encoded code-signing signature.');

  const downloadUrl = text(body, 'downloadUrl');
  let url: URL | null = null;
  try {
    url = new URL(downloadUrl);
  } catch {
    url = null;
  }
  if (!url || url.protocol !== 'https:' || !url.hostname)
    throw refuse('downloadUrl', 'downloadUrl must be an absolute https:// address.');

  const minimum = text(body, 'minimumSupportedVersion') || null;
  if (minimum !== null) {
    if (!VERSION.test(minimum))
      throw refuse(
        'minimumSupportedVersion',
        'minimumSupportedVersion must be dotted numbers, such as 1.0.0.',
      );
    if (compareVersions(minimum, version) > 0)
      throw refuse('minimumSupportedVersion', 'minimumSupportedVersion cannot be newer than version.');
  }

  const size = body.sizeBytes ?? null;
  if (size !== null && (typeof size !== 'number' || !Number.isSafeInteger(size) || size <= 0))
    throw refuse('sizeBytes', 'sizeBytes must be a positive whole number or null.');

  return {
    version,
    channel,
    hash: hash.toLowerCase(),
    signature,
    minimumSupportedVersion: minimum,
    downloadUrl: url.href,
    sizeBytes: size,
  };
}
