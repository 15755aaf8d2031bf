import { describe, expect, it } from 'vitest';
import { EMPTY_FORM, channelTone, checkReleaseForm, type ReleaseForm } from './releases';

const HASH = 'ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789';
const valid: ReleaseForm = {
  ...EMPTY_FORM,
  version: ' 1.2.0 ',
  channel: 'Pilot',
  hash: HASH,
  signature: ' sig== ',
  downloadUrl: ' https://releases.orvalis.test/agent/1.2.0/setup.exe ',
};

describe('release form checks', () => {
  it.each([
    ['no version', { version: '  ' }, 'Version, hash, and signature are required.'],
    ['no hash', { hash: '' }, 'Version, hash, and signature are required.'],
    ['no signature', { signature: ' ' }, 'Version, hash, and signature are required.'],
    [
      'no download address',
      { downloadUrl: '  ' },
      'A download URL is required -- a release an agent cannot fetch is not a release.',
    ],
    [
      'an http address',
      { downloadUrl: 'http://releases.orvalis.test/setup.exe' },
      'The download URL must be an absolute https:// URL.',
    ],
    [
      'a relative path',
      { downloadUrl: '/agent/1.2.0/setup.exe' },
      'The download URL must be an absolute https:// URL.',
    ],
    [
      'a hash one digit short',
      { hash: HASH.slice(1) },
      'Hash must be a SHA-256 digest as 64 hex characters.',
    ],
    [
      'a prefixed hash',
      { hash: `0x${HASH.slice(2)}` },
      'Hash must be a SHA-256 digest as 64 hex characters.',
    ],
    [
      'a hash with a non-hex digit',
      { hash: `${HASH.slice(1)}g` },
      'Hash must be a SHA-256 digest as 64 hex characters.',
    ],
    ['size 0', { sizeBytes: '0' }, 'Size (bytes) must be a positive whole number.'],
    ['size -5', { sizeBytes: '-5' }, 'Size (bytes) must be a positive whole number.'],
    ['size 1.5', { sizeBytes: '1.5' }, 'Size (bytes) must be a positive whole number.'],
    ['size in words', { sizeBytes: 'big' }, 'Size (bytes) must be a positive whole number.'],
    // The first failure wins: an empty version is reported before a bad address.
    ['several faults', { version: '', downloadUrl: 'ftp://x' }, 'Version, hash, and signature are required.'],
    [
      'a bad address and a bad hash',
      { downloadUrl: 'ftp://x', hash: 'abc' },
      'The download URL must be an absolute https:// URL.',
    ],
  ])('refuses %s', (_what, over, error) => {
    expect(checkReleaseForm({ ...valid, ...over })).toEqual({ error });
  });

  it('sends the trimmed fields, the hash as typed, and null for empty optional ones', () => {
    expect(checkReleaseForm(valid)).toEqual({
      release: {
        version: '1.2.0',
        channel: 'Pilot',
        hash: HASH,
        signature: 'sig==',
        minimumSupportedVersion: null,
        downloadUrl: 'https://releases.orvalis.test/agent/1.2.0/setup.exe',
        sizeBytes: null,
      },
    });
    expect(
      checkReleaseForm({ ...valid, sizeBytes: ' 52428800 ', minimumSupportedVersion: ' 1.0.0 ' }),
    ).toMatchObject({
      release: { sizeBytes: 52_428_800, minimumSupportedVersion: '1.0.0' },
    });
  });

  it.each([
    ['Production', 'success'],
    ['Pilot', 'warning'],
    ['Development', 'info'],
    ['Nightly', 'info'],
  ])('shows the %s channel as %s', (channel, tone) => {
    expect(channelTone(channel)).toBe(tone);
  });
});
