import { describe, expect, it } from 'vitest';
import {
  auditExportFileName,
  durationText,
  exportAllowed,
  isWebLink,
  nameOrShortId,
  pageCount,
  resultTone,
} from './formats';

describe('durationText', () => {
  it.each([
    [0, '0s'],
    [-5, '0s'],
    [0.4, '0s'],
    [42, '42s'],
    [59.6, '1m 0s'],
    [61, '1m 1s'],
    [3599, '59m 59s'],
    [3600, '1h 0m'],
    [7325, '2h 2m'],
  ])('%s seconds read %j', (seconds, text) => {
    expect(durationText(seconds)).toBe(text);
  });
});

describe('resultTone', () => {
  it.each([
    ['Success', 'green'],
    ['DENIED', 'red'],
    ['Failed', 'red'],
    ['Abandoned', 'amber'],
    ['Partial', 'grey'],
    [undefined, 'grey'],
  ] as const)('%s is %s', (result, tone) => {
    expect(resultTone(result)).toBe(tone);
  });
});

it('names the export after the UTC date, not the local one', () => {
  // 23:30 on 1 March in a zone at +02:00 is still 21:30 UTC on 1 March;
  // 01:30 on 2 March at +02:00 is 23:30 UTC on 1 March.
  expect(auditExportFileName(new Date('2026-03-01T23:30:00+02:00'))).toBe(
    'kendrow-audit-logs-2026-03-01.csv',
  );
  expect(auditExportFileName(new Date('2026-03-02T01:30:00+02:00'))).toBe(
    'kendrow-audit-logs-2026-03-01.csv',
  );
});

it.each([
  ['https://example.com/x', true],
  ['http://intranet.local', true],
  ['file:///C:/secret.txt', false],
  ['javascript:alert(1)', false],
  ['example.com', false],
])('isWebLink(%j) is %s', (address, expected) => {
  expect(isWebLink(address)).toBe(expected);
});

it('shows a known name or the first 8 characters of the id', () => {
  const names = new Map([['a1b2c3d4-0000', 'Ada Admin']]);
  expect(nameOrShortId(names, 'a1b2c3d4-0000')).toBe('Ada Admin');
  expect(nameOrShortId(names, 'ffffeeee-1111-2222')).toBe('ffffeeee');
  expect(nameOrShortId(names, null)).toBe('—');
});

it('counts at least one page', () => {
  expect([0, 1, 25, 26, 51].map((total) => pageCount(total))).toEqual([1, 1, 1, 2, 3]);
});

describe('exportAllowed', () => {
  it.each([
    ['SuperAdministrator', null, true],
    ['Administrator', null, false],
    ['Administrator', { role: 'Administrator', canExportLogs: true }, true],
    ['Administrator', { role: 'Administrator', canExportLogs: false }, false],
    ['SuperAdministrator', { role: 'Administrator', canExportLogs: false }, false],
    ['Administrator', { role: 'SuperAdministrator' }, true],
  ] as const)('token %s, own %j -> %s', (role, own, expected) => {
    expect(exportAllowed(role, own)).toBe(expected);
  });
});
