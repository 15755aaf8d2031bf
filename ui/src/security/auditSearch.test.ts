import { describe, expect, it } from 'vitest';
import { auditSearch, dayEndUtc, dayStartUtc } from './auditSearch';

const actors = new Map([
  ['a1', 'Iris Tanaka'],
  ['a2', 'Mara Quill'],
  ['a3', 'Marcus Webb'],
]);
const vms = new Map([
  ['v1', 'ENG-WS-01'],
  ['v2', 'ENG-WS-02'],
  ['v3', 'FIN-WS-01'],
]);

describe('audit search', () => {
  it.each([
    ['a machine by its whole name, any case', 'eng-ws-01', { virtualMachineId: 'v1' }, 'machine ENG-WS-01'],
    ['a machine named by part of it alone', 'FIN', { virtualMachineId: 'v3' }, 'machine FIN-WS-01'],
    ['an administrator by first name', 'Iris', { actorId: 'a1' }, 'administrator Iris Tanaka'],
    [
      'an administrator whose name several others contain, by the whole name',
      'mara quill',
      { actorId: 'a2' },
      'administrator Mara Quill',
    ],
    ['an event type by its label', 'stream denied', { eventType: 'StreamDenied' }, 'event Stream Denied'],
    ['a part several machines share goes as text', 'ENG', { search: 'ENG' }, null],
    ['a part two administrators share goes as text', 'Mar', { search: 'Mar' }, null],
    ['an address goes as text', ' 100.64.0.10 ', { search: '100.64.0.10' }, null],
    ['a result goes as text, though an event label holds it', 'Denied', { search: 'Denied' }, null],
    ['nothing', '   ', {}, null],
  ])('%s', (_, text, query, matched) => {
    expect(auditSearch(text, actors, vms, false)).toEqual({ query, matched });
  });

  it('leaves an event-type name as text when a type is already chosen', () => {
    expect(auditSearch('stream denied', actors, vms, true).query).toEqual({ search: 'stream denied' });
  });

  it('turns local days into a UTC range covering the whole of both', () => {
    const from = dayStartUtc('2026-03-01')!;
    const to = dayEndUtc('2026-03-01')!;
    expect(new Date(from).getHours()).toBe(0);
    expect(Date.parse(to) - Date.parse(from)).toBeGreaterThanOrEqual(23 * 3600_000);
    expect(new Date(to).getDate()).toBe(2);
    expect(dayStartUtc('')).toBeUndefined();
  });
});
