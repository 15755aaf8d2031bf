// The publish form's texts and the checks made before anything is sent.
import type { NewRelease, ReleaseChannel } from './types';

export interface ReleaseForm {
  version: string;
  channel: ReleaseChannel;
  hash: string;
  signature: string;
  minimumSupportedVersion: string;
  downloadUrl: string;
  sizeBytes: string;
}

export const EMPTY_FORM: ReleaseForm = {
  version: '',
  channel: 'Development',
  hash: '',
  signature: '',
  minimumSupportedVersion: '',
  downloadUrl: '',
  sizeBytes: '',
};

function isHttpsUrl(text: string): boolean {
  try {
    return new URL(text).protocol === 'https:';
  } catch {
    return false;
  }
}

/** The release to send, or the first failed check's text. */
export function checkReleaseForm(form: ReleaseForm): { release: NewRelease } | { error: string } {
  const version = form.version.trim();
  const hash = form.hash.trim();
  const signature = form.signature.trim();
  const downloadUrl = form.downloadUrl.trim();
  const size = form.sizeBytes.trim();
  if (!version || !hash || !signature) return { error: 'Version, hash, and signature are required.' };
  if (!downloadUrl)
    return { error: 'A download URL is required -- a release an agent cannot fetch is not a release.' };
  if (!isHttpsUrl(downloadUrl)) return { error: 'The download URL must be an absolute https:// URL.' };
  if (!/^[0-9a-fA-F]{64}$/.test(hash))
    return { error: 'Hash must be a SHA-256 digest as 64 hex characters.' };
  const sizeBytes = size === '' ? null : Number(size);
  if (sizeBytes !== null && !(Number.isInteger(sizeBytes) && sizeBytes > 0))
    return { error: 'Size (bytes) must be a positive whole number.' };
  return {
    release: {
      version,
      channel: form.channel,
      hash,
      signature,
      minimumSupportedVersion: form.minimumSupportedVersion.trim() || null,
      downloadUrl,
      sizeBytes,
    },
  };
}

export type ChipTone = 'success' | 'warning' | 'info';

export function channelTone(channel: string): ChipTone {
  if (channel === 'Production') return 'success';
  if (channel === 'Pilot') return 'warning';
  return 'info';
}
