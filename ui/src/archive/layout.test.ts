import { existsSync, readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { archivePathOf, fileIdOf, safeName } from './layout';
import type { PendingMediaItem } from './types';

interface SharedCase {
  case: string;
  input: string;
  safe: string;
  inputRefused: boolean;
}

// The host's unit tests check every `safe` here against its own segment rules.
const CASES = ['../host/tests/data/archive_safe_names.json', 'host/tests/data/archive_safe_names.json'];
const SHARED: SharedCase[] = JSON.parse(readFileSync(CASES.find((f) => existsSync(f)) ?? CASES[0]!, 'utf8'));

describe('safe names', () => {
  it.each(SHARED.map((c) => [c.case, c] as const))('%s', (_, c) => {
    expect(safeName(c.input, 'Unknown')).toBe(c.safe);
  });

  it.each([
    ['a lone surrogate half', 'a\ud800b', 'a_b'],
    ['nothing at all', '', 'Unknown'],
    ['only white space', ' \t ', '_'],
  ])('%s', (_, input, safe) => {
    expect(safeName(input, 'Unknown')).toBe(safe);
  });
});

const item = (over: Partial<PendingMediaItem>): PendingMediaItem => ({
  kind: 'Recording',
  key: 'a1-b2-c3-d4-e5',
  virtualMachineId: 'vm-7',
  employeeName: 'Zer Ere',
  vmName: 'VM 7',
  capturedUtc: new Date(2024, 4, 1, 9, 30, 5).toISOString(),
  fileExtension: '',
  sizeBytes: 10,
  downloadPath: '/x',
  ...over,
});

describe('archive paths', () => {
  it.each([
    ['a recording without extension', item({}), 'Zer Ere (VM 7)/2024-05-01/Recordings/09-30-05_a1b2c3d4.mp4'],
    [
      'a screenshot keyed by a storage path',
      item({ kind: 'Screenshot', key: 'x/y/Shot_0001-ZZ.png', fileExtension: 'png' }),
      'Zer Ere (VM 7)/2024-05-01/Screenshots/09-30-05_Shot0001.png',
    ],
    [
      'a screenshot without extension and a key of no letters',
      item({ kind: 'Screenshot', key: 'a/--' }),
      'Zer Ere (VM 7)/2024-05-01/Screenshots/09-30-05_.jpg',
    ],
    [
      'an extension made only of dots',
      item({ fileExtension: '...' }),
      'Zer Ere (VM 7)/2024-05-01/Recordings/09-30-05_a1b2c3d4.bin',
    ],
    [
      'an employee of forbidden characters',
      item({ employeeName: '<>', vmName: '' }),
      '__ ()/2024-05-01/Recordings/09-30-05_a1b2c3d4.mp4',
    ],
  ])('%s', (_, input, path) => {
    expect(archivePathOf(input)).toBe(path);
  });

  it('keeps a long multi-byte extension inside the host limit for the whole file name', () => {
    const name = archivePathOf(item({ fileExtension: '\u0416'.repeat(80) })).split('/')[3]!;
    expect(new TextEncoder().encode(name).length).toBeLessThanOrEqual(120);
    expect(name.startsWith('09-30-05_a1b2c3d4.\u0416')).toBe(true);
  });

  it('takes the id of a screenshot from the part after the last slash', () => {
    expect(fileIdOf({ kind: 'Screenshot', key: 'abc' })).toBe('abc');
    expect(fileIdOf({ kind: 'Recording', key: 'x/yz' })).toBe('xyz');
  });
});
