import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { FastifyInstance } from 'fastify';
import { AREAS } from '../app.ts';
import { buildService } from '../build.ts';
import { loadContract } from './document.ts';
import { servedRoutes } from './install.ts';

// Routes of this stand-in that are not calls of the console: its own side of the agents' protocol, and
// a role change the console never makes (left from before the contract; see the contract's README).
const STANDIN_ONLY = new Set([
  'POST /api/agents/enroll',
  'GET /api/agents/update',
  'POST /api/agents/updated',
  'PUT /api/administrators/:id/role',
]);

let app: FastifyInstance;
beforeAll(async () => {
  app = await buildService(AREAS, { passwordHashCost: 1024 });
  await app.ready();
});
afterAll(() => app.close());

describe('the contract and the stand-in', () => {
  it('every operation of the contract is served, and every /api/ route is in the contract', () => {
    const contract = loadContract();
    const routes = servedRoutes(app);
    const covered = new Set(routes.flatMap((r) => (r.operation ? [r.operation.call] : [])));
    const missing = contract.operations.map((op) => op.call).filter((call) => !covered.has(call));
    const unknown = routes.filter((r) => !r.operation && !STANDIN_ONLY.has(r.route)).map((r) => r.route);
    console.log(`contract coverage: ${covered.size} of ${contract.operations.length} operations served`);
    expect(missing).toEqual([]);
    expect(unknown).toEqual([]);
    expect(covered.size).toBe(contract.operations.length);
  });

  it('serves the contract and a reference page drawn from local files at /api-docs', async () => {
    const page = await app.inject({ method: 'GET', url: '/api-docs' });
    expect(page.statusCode).toBe(200);
    expect(page.headers['content-type']).toMatch(/^text\/html/);
    const sources = [...page.body.matchAll(/(?:src|href)="([^"]+)"/g)].map((m) => m[1]!);
    expect(sources.every((s) => s.startsWith('/api-docs/'))).toBe(true);
    for (const source of sources)
      expect((await app.inject({ method: 'GET', url: source })).statusCode).toBe(200);
    const yaml = await app.inject({ method: 'GET', url: '/api-docs/openapi.yaml' });
    expect(yaml.body).toBe(loadContract().text);
    expect((await app.inject({ method: 'GET', url: '/api-docs/hub.yaml' })).body).toContain(
      'JoinViewingSession',
    );
    expect((await app.inject({ method: 'GET', url: '/api-docs/assets/..%2Fpackage.json' })).statusCode).toBe(
      404,
    );
  });
});
