import { afterEach, describe, expect, it } from 'vitest';
import { breaksText, dayPercent, hoursMinutesText, localDateText } from './reportTexts';

describe('report texts', () => {
  it.each([
    [3600, '1h'],
    [3660, '1h 1m'],
    [59, '0m'],
    [59.6, '1m'],
    [0, '0m'],
    [-30, '0m'],
    [7199, '1h 59m'],
  ])('%s seconds read %s', (seconds, text) => expect(hoursMinutesText(seconds)).toBe(text));

  it.each([
    [1800, 3600, 50],
    [1, 3, 33],
    [2, 3, 67],
    [100, 0, 0],
    [100, -5, 0],
  ])('%s of %s is %s%%', (part, total, share) => expect(dayPercent(part, total)).toBe(share));

  it.each([
    [1, 600, '1 break · 10m'],
    [3, 3900, '3 breaks · 1h 5m'],
  ])('%s breaks of %s seconds read %s', (count, seconds, text) =>
    expect(breaksText(count, seconds)).toBe(text),
  );
});

describe('the starting day', () => {
  const original = process.env.TZ;
  afterEach(() => {
    process.env.TZ = original;
  });

  it.each([
    ['America/New_York', '2026-03-10T01:30:00Z', '2026-03-09'], // evening west of Greenwich
    ['Asia/Tokyo', '2026-03-09T20:00:00Z', '2026-03-10'], // morning east of it
    ['UTC', '2026-03-09T23:59:00Z', '2026-03-09'],
  ])('in %s at %s it is %s', (zone, instant, day) => {
    process.env.TZ = zone;
    expect(localDateText(new Date(instant))).toBe(day);
  });
});
