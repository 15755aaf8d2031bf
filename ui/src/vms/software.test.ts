import { describe, expect, it } from 'vitest';
import { installedApps, isNewApp, matchingApps, requesterText } from './software';
import type { InstalledApp } from './types';

const NOW = Date.parse('2026-03-10T12:00:00Z');
const hoursAgo = (h: number): string => new Date(NOW - h * 3_600_000).toISOString();

const app = (over: Partial<InstalledApp>): InstalledApp => ({
  id: 'a',
  name: 'Zoom Workplace',
  publisher: 'Zoom Video Communications, Inc.',
  version: '6.3.0',
  removedUtc: null,
  fromBaseline: false,
  firstSeenUtc: hoursAgo(1),
  ...over,
});

describe('the "new" mark', () => {
  it.each<[string, Partial<InstalledApp>, boolean]>([
    ['35 hours old, not in the first inventory', { firstSeenUtc: hoursAgo(35) }, true],
    ['35 h 59 min old', { firstSeenUtc: new Date(NOW - 36 * 3_600_000 + 60_000).toISOString() }, true],
    ['exactly 36 hours old', { firstSeenUtc: hoursAgo(36) }, false],
    ['older than 36 hours', { firstSeenUtc: hoursAgo(80) }, false],
    ['from the first inventory, seen an hour ago', { fromBaseline: true }, false],
    ['an unreadable first-seen time', { firstSeenUtc: 'soon' }, false],
  ])('%s → %s', (_name, over, expected) => {
    expect(isNewApp(app(over), NOW)).toBe(expected);
  });
});

describe('the installed list', () => {
  const apps = [
    app({ id: '1', name: 'Slack', publisher: 'Slack Technologies, LLC' }),
    app({ id: '2', name: 'Steam', publisher: 'Valve Corporation', removedUtc: hoursAgo(2) }),
    app({ id: '3', name: '7-Zip', publisher: null }),
  ];

  it('leaves removed applications out, keeping service order', () => {
    expect(installedApps(apps).map((a) => a.id)).toEqual(['1', '3']);
  });

  it.each([
    ['  SLACK ', ['1']],
    ['technologies', ['1']],
    ['zip', ['3']],
    ['', ['1', '3']],
    ['valve', []],
  ])('search %j matches %j', (search, ids) => {
    expect(matchingApps(installedApps(apps), search).map((a) => a.id)).toEqual(ids);
  });
});

it.each([
  [{ employeeName: 'Ava Moss', windowsUser: 'ava.moss' }, 'Ava Moss'],
  [{ employeeName: '', windowsUser: 'ava.moss' }, 'ava.moss'],
  [{ employeeName: null, windowsUser: null }, 'Someone'],
])('the requester of %j reads %s', (request, text) => {
  expect(requesterText(request)).toBe(text);
});
