import { describe, expect, it } from 'vitest';
import { buildQuery, pathSegment } from './query';

describe('buildQuery', () => {
  it.each([
    ['nothing left', { vmId: undefined, q: '', to: null }, ''],
    [
      'order kept, optional left out',
      [
        ['page', 1],
        ['vmId', undefined],
        ['pageSize', 100],
      ],
      '?page=1&pageSize=100',
    ],
    ['false and zero sent', { cleared: false, offset: 0 }, '?cleared=false&offset=0'],
    [
      'encoding',
      { q: 'a b&c=d/é', fromUtc: '2024-05-01T00:00:00+02:00' },
      '?q=a%20b%26c%3Dd%2F%C3%A9&fromUtc=2024-05-01T00%3A00%3A00%2B02%3A00',
    ],
    ['array repeats the name', { id: ['a', undefined, 'b'] }, '?id=a&id=b'],
  ] as const)('%s', (_label, params, expected) => {
    expect(buildQuery(params as Parameters<typeof buildQuery>[0])).toBe(expected);
  });
});

it('percent-encodes free-text path segments', () => {
  expect(pathSegment('agent/upload interval?')).toBe('agent%2Fupload%20interval%3F');
});
