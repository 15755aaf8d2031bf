import { describe, expect, it } from 'vitest';
import { dashboardFigures, matchesEstateSearch, productiveShare, trackedTimeText } from './figures';

describe('dashboardFigures', () => {
  it('is all zero with no rows', () => {
    expect(dashboardFigures([])).toEqual({
      connected: 0,
      total: 0,
      uptime: 0,
      needsAttention: 0,
      stillConnecting: 0,
      people: 0,
    });
  });

  it('counts statuses and distinct non-empty employees', () => {
    const rows = [
      { status: 'connected', employee: 'Ann' },
      { status: 'connected', employee: 'Ann' },
      { status: 'agentStopped', employee: 'Bo' },
      { status: 'error', employee: '' },
      { status: 'updateRequired', employee: 'Cy' },
      { status: 'offline', employee: 'Di' },
      { status: 'reconnecting', employee: '' },
    ];
    expect(dashboardFigures(rows)).toEqual({
      connected: 2,
      total: 7,
      uptime: 28.6,
      needsAttention: 3,
      stillConnecting: 1,
      people: 4,
    });
  });
});

describe('text and share', () => {
  it.each([
    [0, '0h 0m'],
    [59, '0h 1m'],
    [3600, '1h 0m'],
    [43_500, '12h 5m'],
    [7199, '2h 0m'],
  ])('%s seconds read "%s"', (seconds, text) => {
    expect(trackedTimeText(seconds)).toBe(text);
  });

  it.each([
    [0, 0, 0],
    [1, 3, 33],
    [2, 3, 67],
    [5, 5, 100],
  ])('%s of %s is %s %%', (productive, total, share) => {
    expect(productiveShare(productive, total)).toBe(share);
  });
});

describe('matchesEstateSearch', () => {
  const row = { employee: 'Jane Doe', vm: 'FIN-LAPTOP', dept: 'Finance', vmId: 'VM-0042', ip: '100.64.1.7' };
  it.each([
    ['', true],
    ['  jane ', true],
    ['laptop', true],
    ['FINANCE', true],
    ['vm-0042', true],
    ['100.64', true],
    ['windows', false],
  ])('"%s" matches: %s', (search, expected) => {
    expect(matchesEstateSearch(row, search)).toBe(expected);
  });

  it('skips a missing network address', () => {
    expect(matchesEstateSearch({ ...row, ip: '' }, '100')).toBe(false);
  });
});
