// What one caller can make the viewing endpoints store or start: bounded metadata on logged events,
// the service's own fields kept, and a cap on tickets per administrator.
import { describe, expect, it } from 'vitest';
import { AREAS } from '../app.ts';
import { FakePages } from '../testing/fake-pages.ts';
import { latestAudit } from '../audit/store.ts';
import { useTestServer, type Json } from '../testing/server.ts';
import { viewingArea } from './area.ts';
import { TICKETS_PER_MINUTE } from './service.ts';

const withFakeAgents = AREAS.map((a) =>
  a.name === 'viewing' ? viewingArea({ pages: () => new FakePages() }) : a,
);
const fx = useTestServer({}, ['super', 'admin'], withFakeAgents);
const vmId = (code: string): string =>
  (fx.server.ctx.db.prepare('SELECT id FROM vms WHERE vm_code = ?').get(code) as { id: string }).id;

async function session(who: 'super' | 'admin' = 'super'): Promise<string> {
  const res = await fx.send('POST', `/api/vms/${vmId('VM-0001')}/stream-ticket`, fx.tokens[who], {});
  expect(res.status).toBe(200);
  return res.body.viewingSessionId;
}

function nested(depth: number): Json {
  let value: Json = {};
  for (let i = 0; i < depth; i++) value = { a: value };
  return value;
}

describe('viewing event metadata', () => {
  // Sent as text: building it as an object would take the test's own stack.
  const deep = (depth: number): string => `${'{"a":'.repeat(depth)}{}${'}'.repeat(depth)}`;
  it.each([
    ['nested 5,000 deep', deep(5000)],
    ['nested past the limit', deep(9)],
    ['of 900 KB', JSON.stringify({ note: 'x'.repeat(900 * 1024) })],
  ])('refuses metadata %s with 400', async (_what, metadata) => {
    const id = await session();
    const res = await fetch(`${fx.server.url}/api/viewing-sessions/${id}/events`, {
      method: 'POST',
      headers: { authorization: `Bearer ${fx.tokens.super}`, 'content-type': 'application/json' },
      body: `{"eventType":"DisplayChanged","metadata":${metadata}}`,
    });
    expect(res.status).toBe(400);
  });

  it("keeps the service's own session id over one the console sends", async () => {
    const id = await session();
    const res = await fx.send('POST', `/api/viewing-sessions/${id}/events`, fx.tokens.super, {
      eventType: 'DisplayChanged',
      metadata: { viewingSessionId: 'forged', displayId: 'd2', deep: nested(6) },
    });
    expect(res.status).toBe(204);
    const row = latestAudit(fx.server.ctx.db, 5).find((e) => e.eventType === 'DisplayChanged')!;
    expect(row.metadata).toMatchObject({ viewingSessionId: id, displayId: 'd2' });
  });
});

describe('stream tickets', () => {
  it('are capped per administrator per minute, without touching the others', async () => {
    const statuses: number[] = [];
    for (let i = 0; i <= TICKETS_PER_MINUTE; i++) {
      const res = await fx.send('POST', `/api/vms/${vmId('VM-0001')}/stream-ticket`, fx.tokens.admin, {});
      statuses.push(res.status);
    }
    expect(statuses.filter((s) => s !== 200)).toEqual([429]);
    expect(statuses.at(-1)).toBe(429);
    await session('super');
  });
});
