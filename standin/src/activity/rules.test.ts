// Categorisation rules: validation, who may change them, and a change re-colouring past activity.
import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { getJson, useTestServer, type Json } from '../testing/server.ts';

const { server, tokens, send } = useTestServer({}, ['super', 'monitor']);

const RULES = '/api/activity-category-rules';
const valid = { field: 'Application', pattern: 'notepad', category: 'Productive', priority: 1 };

async function summary(): Promise<Json> {
  const from = new Date(Date.now() - 30 * 86_400_000).toISOString();
  return (
    await getJson(
      server,
      `/api/activity/summary?fromUtc=${encodeURIComponent(from)}&topApplications=20`,
      tokens.super,
    )
  ).body;
}

describe('categorisation rules', () => {
  it('a new rule re-colours past activity at once, and deleting it restores the split; both audited', async () => {
    const before = await summary();
    const notepad = before.topApplications.find((a: Json) => a.applicationName === 'notepad').totalSeconds;
    expect(notepad).toBeGreaterThan(0); // seeded, and no seeded rule covers it

    const created = await send('POST', RULES, tokens.super, { ...valid, pattern: '  NotePad ' });
    expect(created.status).toBe(201);
    expect(created.body).toMatchObject({ id: expect.any(String), pattern: 'NotePad', priority: 1 });
    expect((await getJson(server, RULES, tokens.monitor)).body.map((r: Json) => r.id)).toContain(
      created.body.id,
    );

    const after = await summary();
    expect(after.productiveSeconds - before.productiveSeconds).toBeCloseTo(notepad, -1);
    expect(before.unknownSeconds - after.unknownSeconds).toBeCloseTo(notepad, -1);

    expect((await send('DELETE', `${RULES}/${created.body.id}`, tokens.super)).status).toBe(204);
    expect((await summary()).productiveSeconds).toBe(before.productiveSeconds);
    const types = latestAudit(server.ctx.db, 5).map((e) => e.eventType);
    expect(types).toEqual(
      expect.arrayContaining(['ActivityCategoryRuleCreated', 'ActivityCategoryRuleDeleted']),
    );
  });

  it.each<[string, Record<string, unknown>, string]>([
    ['a one-character pattern inside blanks', { pattern: ' a ' }, 'pattern'],
    ['an unknown field', { field: 'Title' }, 'field'],
    ['an unknown category', { category: 'Great' }, 'category'],
    ['a priority that is text', { priority: 'abc' }, 'priority'],
    ['a fractional priority', { priority: 1.5 }, 'priority'],
    ['a missing priority', { priority: undefined }, 'priority'],
  ])('refuses %s', async (_name, change, field) => {
    const res = await send('POST', RULES, tokens.super, { ...valid, ...change });
    expect(res.status).toBe(400);
    expect(res.body.field).toBe(field);
  });

  it('read-only monitors cannot change rules; an unknown rule is 404', async () => {
    expect((await send('POST', RULES, tokens.monitor, valid)).status).toBe(403);
    expect((await send('DELETE', `${RULES}/no-such-rule`, tokens.super)).status).toBe(404);
  });
});
