import { describe, expect, it } from 'vitest';
import { estateTally, firstRows, statusCount, type TallyRow } from './tally';

const row = (status: string, employee = '', captureState: string | null = null): TallyRow => ({
  status,
  employee,
  captureState,
});

describe('estateTally', () => {
  const base = [
    row('connected', 'Ana'),
    row('offline', 'Ben'),
    row('error', 'Ana', 'CaptureFailed'),
    row('error', ''),
    row('connecting', 'Cy'),
  ];

  it('counts statuses, people and capture failures', () => {
    const tally = estateTally([...base]);
    expect(tally.total).toBe(5);
    expect(statusCount(tally, 'error')).toBe(2);
    expect(statusCount(tally, 'connecting', 'reconnecting', 'offline')).toBe(2);
    expect(tally.people).toBe(3);
    expect(tally.captureFailed).toBe(1);
    expect(tally.errorsBesidesCapture).toBe(1);
  });

  // Each case replaces one row object, as a push does; the counts must equal a fresh count.
  it.each<[string, number, TallyRow]>([
    ['a status change', 1, row('connected', 'Ben')],
    ['the last row of an employee leaving', 4, row('connecting', '')],
    ['a capture failure ending', 2, row('error', 'Ana')],
    ['a new employee name', 0, row('connected', 'Dee')],
  ])('follows %s from the replaced row alone', (_, at, replacement) => {
    const before = [...base];
    const first = estateTally(before);
    const after = [...before];
    after[at] = replacement;
    const updated = estateTally(after);
    // A list of another length is counted from scratch.
    estateTally([]);
    const fresh = estateTally(after.map((r) => ({ ...r })));
    expect(updated).toEqual(fresh);
    // The earlier list keeps its own counts.
    expect(estateTally(before)).toBe(first);
    expect(statusCount(first, base[at]!.status)).toBe(statusCount(estateTally([...base]), base[at]!.status));
  });
});

describe('firstRows', () => {
  it('stops after the first matches, in order', () => {
    let looked = 0;
    const rows = [1, 2, 3, 4, 5, 6];
    const found = firstRows(rows, (n) => (looked++, n % 2 === 0), 2);
    expect(found).toEqual([2, 4]);
    expect(looked).toBe(4);
  });
});
