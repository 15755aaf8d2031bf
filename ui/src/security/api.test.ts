import { describe, expect, it } from 'vitest';
import { activityQueryString, auditQueryString } from './api';

describe('auditQueryString', () => {
  it.each([
    [{}, ''],
    [{ page: 0, pageSize: -1 }, ''],
    [{ page: 2, pageSize: 25 }, '?page=2&pageSize=25'],
    [
      { pageSize: 25, page: 1, search: 'a&b c', eventType: 'StreamStarted', virtualMachineId: 'vm1' },
      '?virtualMachineId=vm1&eventType=StreamStarted&search=a%26b%20c&page=1&pageSize=25',
    ],
    [
      { toUtc: '2026-03-02T00:00:00Z', fromUtc: '2026-03-01T00:00:00Z', actorId: 'a1' },
      '?actorId=a1&fromUtc=2026-03-01T00%3A00%3A00Z&toUtc=2026-03-02T00%3A00%3A00Z',
    ],
    [{ search: '' }, ''],
  ])('%j -> %s', (query, expected) => {
    expect(auditQueryString(query)).toBe(expected);
  });
});

it('always sends the machine, the page (1 by default) and the size of an activity read', () => {
  expect(activityQueryString({ vmId: 'vm1', pageSize: 25 })).toBe('?vmId=vm1&page=1&pageSize=25');
  expect(activityQueryString({ vmId: 'vm1', category: 'Neutral', page: 3, pageSize: 25 })).toBe(
    '?vmId=vm1&category=Neutral&page=3&pageSize=25',
  );
});
