// An allowlist import of 5,000 lines against 20,000 high-risk deny rules, through the service, beside the
// old way of checking (reading and testing every deny rule per line) timed on a slice of the same lines.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { AREAS } from '../src/app.ts';
import { buildService } from '../src/build.ts';
import { assess } from '../src/tolvane/lists-routes.ts';
import { parseDomain } from '../src/tolvane/lists-logic.ts';
import { insertListRules, type NewListRule } from '../src/tolvane/lists-store.ts';
import { ORGANIZATION_SCOPE } from '../src/tolvane/scope.ts';

const RULES = 20_000;
const LINES = 5_000;
const BASELINE_LINES = 100;

const dataDir = mkdtempSync(join(tmpdir(), 'allowlist-bench-'));
const app = await buildService(AREAS, {
  dataDir,
  reset: true,
  passwordHashCost: 1024,
  logRequests: false,
  demoPassword: 'Orvalis-Demo-2025',
});
try {
  const db = app.standin.db;
  const denies: NewListRule[] = Array.from({ length: RULES }, (_, i) => ({
    kind: 'deny',
    domain: `blocked-${i}.example`,
    includeSubdomains: i % 2 === 1,
    group: 'VPN services',
    reason: null,
    scope: ORGANIZATION_SCOPE,
    expiresUtc: null,
    source: 'Manual',
  }));
  db.transaction(() => insertListRules(db, denies, new Date()))();
  const lines = Array.from({ length: LINES }, (_, i) => `partner-${i}.example.org`);

  const login = await app.inject({
    method: 'POST',
    url: '/api/auth/login',
    payload: { email: 'mara.quill@orvalis.test', password: 'Orvalis-Demo-2025' },
  });
  const token = (login.json() as { accessToken: string }).accessToken;
  const started = process.hrtime.bigint();
  const res = await app.inject({
    method: 'POST',
    url: '/api/tolvane/lists/allow/import',
    headers: { authorization: `Bearer ${token}` },
    payload: { text: lines.join('\n') },
  });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  if (res.statusCode !== 200) throw new Error(`import answered ${res.statusCode}: ${res.body}`);
  const { added } = res.json() as { added: number };
  console.log(`import: ${LINES} lines against ${RULES} deny rules in ${ms.toFixed(0)} ms (${added} added)`);

  const t0 = process.hrtime.bigint();
  for (const line of lines.slice(0, BASELINE_LINES)) assess(db, parseDomain(line)!, new Date());
  const perLine = Number(process.hrtime.bigint() - t0) / 1e6 / BASELINE_LINES;
  console.log(
    `baseline (every rule read and tested per line): ${perLine.toFixed(1)} ms a line, ` +
      `about ${((perLine * LINES) / 1000).toFixed(0)} s for ${LINES} lines`,
  );
} finally {
  await app.close();
  rmSync(dataDir, { recursive: true, force: true });
}
