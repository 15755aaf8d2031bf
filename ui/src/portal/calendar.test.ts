import { describe, expect, it } from 'vitest';
import { lastSevenDates, monthGrid, monthName, monthsOf, secondsOnDates, shiftMonth } from './calendar';

describe('month grid', () => {
  const now = new Date('2026-03-15T12:00:00Z');

  it.each([
    // year, month, leading empty cells (Sunday first), length
    [2026, 2, 0, 28], // February 2026 starts on a Sunday
    [2026, 3, 0, 31],
    [2024, 2, 4, 29], // leap year, starts on a Thursday
    [2100, 2, 1, 28], // a century that is not a leap year
    [2000, 2, 2, 29], // a century that is
    [2026, 8, 6, 31], // starts on a Saturday
  ])('%s-%s has %s leading cells and %s days', (year, month, leading, length) => {
    const grid = monthGrid({ year, month }, [], now);
    expect(grid.leading).toBe(leading);
    expect(grid.cells).toHaveLength(length);
  });

  it('counts a day by its UTC date, whatever the offset it was written with', () => {
    const days = [
      // 23:30 at UTC-05:00 is the next day in UTC.
      { date: '2026-03-01T23:30:00-05:00', totalSeconds: 100 },
      { date: '2026-03-31T23:59:59Z', totalSeconds: 50 },
      // Midnight UTC on the first of April belongs to April, not to March.
      { date: '2026-04-01T00:00:00Z', totalSeconds: 999 },
      // 00:30 at UTC+02:00 on the first is still the last day of February in UTC.
      { date: '2026-03-01T00:30:00+02:00', totalSeconds: 7 },
      { date: 'not a date', totalSeconds: 5 },
    ];
    const grid = monthGrid({ year: 2026, month: 3 }, days, now);
    const worked = grid.cells.filter((c) => c.worked).map((c) => [c.day, c.seconds]);
    expect(worked).toEqual([
      [2, 100],
      [31, 50],
    ]);
    expect(grid.workedDays).toBe(2);
  });

  it('marks today only in the current month, by the UTC date', () => {
    const lateEvening = new Date('2026-03-15T23:59:59Z');
    expect(
      monthGrid({ year: 2026, month: 3 }, [], lateEvening)
        .cells.filter((c) => c.today)
        .map((c) => c.day),
    ).toEqual([15]);
    const afterMidnight = new Date('2026-03-16T00:00:00Z');
    expect(monthGrid({ year: 2026, month: 3 }, [], afterMidnight).cells.find((c) => c.today)?.day).toBe(16);
    expect(monthGrid({ year: 2026, month: 4 }, [], lateEvening).cells.some((c) => c.today)).toBe(false);
    expect(monthGrid({ year: 2025, month: 3 }, [], lateEvening).cells.some((c) => c.today)).toBe(false);
  });

  it('moves across the year boundary and names months in UTC', () => {
    expect(shiftMonth({ year: 2026, month: 1 }, -1)).toEqual({ year: 2025, month: 12 });
    expect(shiftMonth({ year: 2025, month: 12 }, 1)).toEqual({ year: 2026, month: 1 });
    expect(monthName({ year: 2026, month: 12 })).toBe('December');
  });
});

describe('the last seven days', () => {
  it('spans two months on the first days of a month and reads each date', () => {
    const dates = lastSevenDates(new Date('2026-03-02T00:10:00Z'));
    expect(dates.map((d) => d.toISOString().slice(0, 10))).toEqual([
      '2026-02-24',
      '2026-02-25',
      '2026-02-26',
      '2026-02-27',
      '2026-02-28',
      '2026-03-01',
      '2026-03-02',
    ]);
    expect(monthsOf(dates)).toEqual([
      { year: 2026, month: 2 },
      { year: 2026, month: 3 },
    ]);
    const seconds = secondsOnDates(dates, [
      { date: '2026-02-28T00:00:00Z', totalSeconds: 60 },
      { date: '2026-03-02T00:00:00.000Z', totalSeconds: 30 },
      { date: '2026-03-03T00:00:00Z', totalSeconds: 999 },
    ]);
    expect(seconds).toEqual([0, 0, 0, 0, 60, 0, 30]);
  });

  it('stays in one month in the middle of it', () => {
    expect(monthsOf(lastSevenDates(new Date('2026-03-20T23:59:00Z')))).toEqual([{ year: 2026, month: 3 }]);
  });
});
