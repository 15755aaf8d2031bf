import { describe, expect, it } from 'vitest';
import { migrate, openDatabase } from '../db/database.ts';
import { auditCsv, csvCell } from './csv.ts';
import { auditFilterFromQuery } from './query.ts';
import { auditMigrations, iterateAuditEvents, listAuditEvents, recordAudit } from './store.ts';

function trail() {
  const db = openDatabase(null);
  migrate(db, auditMigrations);
  const at = (minute: number) => new Date(Date.UTC(2026, 2, 1, 10, minute));
  recordAudit(db, { eventType: 'AdminLoginSucceeded', actorId: 'a1', sourceAddress: '10.0.0.5', at: at(0) });
  recordAudit(db, {
    eventType: 'AdminLoginFailed',
    actorId: 'a2',
    result: 'Denied',
    sourceAddress: '10.0.0.9',
    at: at(1),
  });
  recordAudit(db, {
    eventType: 'StreamStarted',
    actorId: 'a1',
    vmId: 'vm1',
    metadata: { quality: 'High_50%' },
    at: at(2),
  });
  recordAudit(db, { eventType: 'StreamStopped', actorId: 'a1', vmId: 'vm1', result: 'Abandoned', at: at(3) });
  recordAudit(db, { eventType: 'StreamStarted', actorId: 'a2', vmId: 'vm2', at: at(3) });
  return db;
}

const ids = (db: ReturnType<typeof trail>, query: Record<string, string>, page = 1, size = 50) =>
  listAuditEvents(db, auditFilterFromQuery(query), null, page, size).items.map(
    (e) => `${e.eventType}/${e.vmId ?? '-'}`,
  );

describe('audit list', () => {
  it('is newest first, ties broken by insertion order', () => {
    expect(ids(trail(), {})).toEqual([
      'StreamStarted/vm2',
      'StreamStopped/vm1',
      'StreamStarted/vm1',
      'AdminLoginFailed/-',
      'AdminLoginSucceeded/-',
    ]);
  });

  it.each([
    [{ virtualMachineId: 'vm1' }, ['StreamStopped/vm1', 'StreamStarted/vm1']],
    [{ actorId: 'a2' }, ['StreamStarted/vm2', 'AdminLoginFailed/-']],
    [{ eventType: 'StreamStarted' }, ['StreamStarted/vm2', 'StreamStarted/vm1']],
    [{ fromUtc: '2026-03-01T10:02:00Z', toUtc: '2026-03-01T10:02:59Z' }, ['StreamStarted/vm1']],
    [{ fromUtc: '2026-03-01T12:01:00+02:00', actorId: 'a1' }, ['StreamStopped/vm1', 'StreamStarted/vm1']],
    [{ search: 'denied' }, ['AdminLoginFailed/-']], // result, case-insensitive
    [{ search: '10.0.0.9' }, ['AdminLoginFailed/-']], // source address
    [{ search: 'high_50%' }, ['StreamStarted/vm1']], // metadata, with LIKE wildcards taken literally
    [{ search: '_' }, ['StreamStarted/vm1']],
    [{ search: "' OR 1=1 --" }, []],
  ])('filters by %j', (query, expected) => {
    expect(ids(trail(), query)).toEqual(expected);
  });

  it('pages with the total of the whole filter', () => {
    const db = trail();
    const second = listAuditEvents(db, {}, null, 2, 2);
    expect(second.totalCount).toBe(5);
    expect(second.items.map((e) => e.eventType)).toEqual(['StreamStarted', 'AdminLoginFailed']);
    expect(listAuditEvents(db, {}, null, 9, 2).items).toEqual([]);
  });

  it('refuses times that are not ISO-8601', () => {
    expect(() => auditFilterFromQuery({ fromUtc: 'yesterday' })).toThrow(/fromUtc/);
  });
});

describe('audit CSV', () => {
  it('holds every matching row, newest first, with names', () => {
    const db = trail();
    const names = {
      actorName: (id: string) => ({ a1: 'Ada Admin' })[id],
      vmName: (id: string) => ({ vm1: 'ENG-WS-01' })[id],
    };
    const { text, rowCount } = auditCsv(iterateAuditEvents(db, { actorId: 'a1' }, null), names);
    const lines = text.trimEnd().split('\r\n');
    expect(rowCount).toBe(3);
    expect(lines[0]).toBe(
      'Id,Timestamp (UTC),Event Type,Actor Id,Actor Name,VM Id,VM Name,Source IP,Result,Metadata',
    );
    expect(lines.slice(1).map((l) => l.split(',').slice(1, 9).join('|'))).toEqual([
      '2026-03-01T10:03:00.000Z|StreamStopped|a1|Ada Admin|vm1|ENG-WS-01||Abandoned',
      '2026-03-01T10:02:00.000Z|StreamStarted|a1|Ada Admin|vm1|ENG-WS-01||Success',
      '2026-03-01T10:00:00.000Z|AdminLoginSucceeded|a1|Ada Admin|||10.0.0.5|Success',
    ]);
    expect(lines[2]).toMatch(/,"\{""quality"":""High_50%""\}"$/);
  });

  it.each([
    ['plain', 'plain'],
    ['a,b', '"a,b"'],
    ['say "hi"', '"say ""hi"""'],
    ['two\nlines', '"two\nlines"'],
    ['=HYPERLINK("x")', `"'=HYPERLINK(""x"")"`],
    ['+1', "'+1"],
    ['@cmd', "'@cmd"],
    [null, ''],
  ])('cell %j is written %j', (value, cell) => {
    expect(csvCell(value)).toBe(cell);
  });
});
