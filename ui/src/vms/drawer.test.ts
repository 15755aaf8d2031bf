import { describe, expect, it } from 'vitest';
import {
  canSaveUninstallPassword,
  certificatePill,
  maskedPassword,
  pfxBytes,
  shortThumbprint,
} from './drawer';

const NOW = Date.parse('2026-06-01T12:00:00Z');

describe('certificate pill', () => {
  it.each([
    ['Active', '2027-01-01T00:00:00Z', 'Active'],
    ['Active', '2026-06-01T12:00:00Z', 'Expired'], // expiry at now counts as passed
    ['Active', '2026-01-01T00:00:00Z', 'Expired'],
    ['Revoked', '2027-01-01T00:00:00Z', 'Revoked'],
    ['Revoked', '2026-01-01T00:00:00Z', 'Expired'],
    ['Pending', '2027-01-01T00:00:00Z', 'Revoked'], // any other status is not active
    ['Active', 'not a date', 'Expired'],
  ])('%s until %s → %s', (status, expiresUtc, pill) => {
    expect(certificatePill({ status, expiresUtc }, NOW)).toBe(pill);
  });
});

describe('uninstall password rules', () => {
  it.each([
    ['abcd', '••••'],
    ['a'.repeat(12), '•'.repeat(12)],
    ['a'.repeat(20), '•'.repeat(12)],
    ['', ''],
  ])('%s is masked as %s', (password, mask) => {
    expect(maskedPassword(password)).toBe(mask);
  });

  it.each([
    ['  abcde  ', false],
    ['abcdef', true],
    ['  abcdef ', true],
    ['      ', false],
  ])('%j can be saved: %s', (text, ok) => {
    expect(canSaveUninstallPassword(text)).toBe(ok);
  });
});

it('shows a thumbprint by its first sixteen characters and decodes the PFX bytes', () => {
  expect(shortThumbprint('0123456789ABCDEF0123')).toBe('0123456789ABCDEF…');
  expect([...pfxBytes(btoa('\u0030\u0082\u00ff'))]).toEqual([0x30, 0x82, 0xff]);
});
