import { describe, expect, it } from 'vitest';
import {
  badgeColours,
  badgeLetter,
  breakLine,
  breakProgress,
  durationText,
  sharePercent,
  timerText,
  trendPercent,
  trendText,
  workspaceInitials,
} from './formats';
import { bellLabel, statusItems } from './bell';
import { searchMatches } from './search';

describe('durations and shares', () => {
  it.each([
    [3725, '1h 2m'],
    [61, '1m 1s'],
    [0, '0s'],
    [-5, '0s'],
    [59.6, '1m 0s'],
    [35, '35s'],
    [7500, '2h 5m'],
  ])('%s seconds read %s', (seconds, text) => {
    expect(durationText(seconds)).toBe(text);
  });

  it.each([
    [3909, '01:05:09'],
    [0, '00:00:00'],
    [360_000, '100:00:00'],
  ])('the timer of %s seconds reads %s', (seconds, text) => {
    expect(timerText(seconds)).toBe(text);
  });

  it.each([
    [1, 3, 33],
    [2, 3, 67],
    [5, 0, 0],
  ])('%s of %s is %s percent', (part, total, share) => {
    expect(sharePercent(part, total)).toBe(share);
  });
});

describe('trend against the previous period', () => {
  it.each([
    // current, total over twice the period, trend, shown
    [120, 220, 20, '+20'],
    [80, 180, -20, '-20'],
    [100, 200, 0, null],
    [100, 100, null, null], // nothing in the previous period
    [100, 90, null, null], // a doubled total below the current one does not go negative
    [1, 4, -67, '-67'],
  ])('now %s, doubled %s gives %s', (current, doubled, trend, shown) => {
    expect(trendPercent(current, doubled)).toBe(trend);
    expect(trendText(trendPercent(current, doubled))).toBe(shown);
  });
});

describe('break texts', () => {
  const start = '2026-03-01T10:00:00.000Z';
  const at = (minutes: number): number => Date.parse(start) + minutes * 60_000;

  it.each([
    [10, 15, false, 'of 15 min · screen keeps recording'],
    [15, 15, false, 'of 15 min · screen keeps recording'],
    [15.02, 15, true, 'Over your planned 15 min · screen keeps recording'],
    [2, 0.5, true, 'Over your planned 1 min · screen keeps recording'],
  ])('%s minutes into a %s-minute break', (elapsed, planned, over, line) => {
    const p = breakProgress(start, planned * 60, at(elapsed));
    expect(p.over).toBe(over);
    expect(breakLine(p)).toBe(line);
    expect(p.fraction).toBeLessThanOrEqual(1);
  });

  it('a start in the future counts as no time yet', () => {
    expect(breakProgress(start, 900, at(-1)).elapsedSeconds).toBe(0);
  });

  it('a break 20 minutes into a 15-minute plan is urgent; within the plan it is not', () => {
    const over = statusItems(0, { startedUtc: start, plannedDurationSeconds: 900, endedUtc: null }, at(20));
    expect(over).toEqual([
      expect.objectContaining({
        id: 'break',
        urgent: true,
        title: 'Your break is over its planned time',
        detail: '20m 0s so far · planned 15 min. Open Schedule to end it.',
        tab: 'schedule',
      }),
    ]);
    const within = statusItems(2, { startedUtc: start, plannedDurationSeconds: 900, endedUtc: null }, at(4));
    expect(within.map((i) => [i.id, i.urgent, i.title])).toEqual([
      ['messages', true, '2 new replies from your administrators'],
      ['break', false, 'You are on a break'],
    ]);
    expect(within[1]!.detail).toBe('4m 0s of 15 min · screen keeps recording');
  });

  it.each([
    [0, null, 'Status'],
    [1, null, 'Status, 1 needs attention'],
    [0, 4, 'Status, 1 update'],
    [3, 20, 'Status, 2 needs attention'],
  ])('bell with %s unread and a break %s minutes in reads %s', (unread, minutes, label) => {
    const running =
      minutes === null ? null : { startedUtc: start, plannedDurationSeconds: 900, endedUtc: null };
    expect(bellLabel(statusItems(unread, running, at(minutes ?? 0)))).toBe(label);
  });

  it('one unread reply is a reply, and a finished break is no item', () => {
    const ended = { startedUtc: start, plannedDurationSeconds: 900, endedUtc: start };
    expect(statusItems(1, ended, at(30)).map((i) => i.title)).toEqual([
      '1 new reply from your administrators',
    ]);
  });
});

describe('search palette entries', () => {
  it('an empty query lists exactly the six pages', () => {
    expect(searchMatches('  ').map((e) => e.hint)).toEqual(Array(6).fill('Page'));
  });

  it.each([
    ['password', ['Change password']],
    ['PASSWORD ', ['Change password']],
    ['calendar', ['Work calendar']],
    ['profile', ['Profile', 'Change password', 'Upload photo', 'Edit name, job title or phone']],
    ['schedule', ['Schedule', 'Take a break', 'Work calendar']],
    ['zzz', []],
  ])('"%s" finds %j', (query, labels) => {
    expect(searchMatches(query).map((e) => e.label)).toEqual(labels);
  });

  it('a broad query stops at eight entries in table order', () => {
    const all = searchMatches('e');
    expect(all).toHaveLength(8);
    expect(all[0]!.label).toBe('Overview');
  });
});

describe('avatars and badges', () => {
  it.each([
    ['Jane Doe', 'JD'],
    ['jane', 'J'],
    ['  Ana Maria  de Souza ', 'AS'],
    ['', '?'],
    ['   ', '?'],
  ])('%j has the initials %s', (name, initials) => {
    expect(workspaceInitials(name)).toBe(initials);
  });

  it('picks a badge colour by the unsigned 31-hash of the name', () => {
    // "a" = 97 → 97 % 8 = 1; "ab" = 97 * 31 + 98 = 3105 → 1; a long name wraps past 2^32 and stays unsigned.
    expect(badgeColours('a')).toEqual(['#5C9BFF', '#3F6BFF']);
    expect(badgeColours('ab')).toEqual(['#5C9BFF', '#3F6BFF']);
    expect(badgeColours('')).toEqual(['#FF9A62', '#F2603C']);
    let h = 0;
    const long = 'Microsoft Visual Studio Code Insiders';
    for (const ch of long) h = (h * 31 + ch.charCodeAt(0)) % 2 ** 32;
    expect(
      ['#FF9A62', '#5C9BFF', '#8C7BFF', '#3FC6A0', '#F07AA8', '#5ACBEA', '#F5B94A', '#A58BFF'][h % 8],
    ).toBe(badgeColours(long)[0]);
    expect([badgeLetter('  chrome'), badgeLetter('')]).toEqual(['C', '?']);
  });
});
