import { describe, expect, it } from 'vitest';
import { PASSWORD, useTestServer } from '../testing/server.ts';
import { loadContract } from '../openapi/document.ts';
import { formatTable, runConformance } from './run.ts';

const fx = useTestServer();

describe('conformance check', () => {
  it('signs in with an authenticator code, reads everything, and finds the stand-in all conforming', async () => {
    const account = fx.server.ctx.db
      .prepare("SELECT email, totp_secret FROM administrators WHERE id = 'adm-super-mfa'")
      .get() as { email: string; totp_secret: string };
    const rows = await runConformance({
      origin: fx.server.url,
      email: account.email,
      password: PASSWORD,
      totpSecret: account.totp_secret,
    });
    const table = formatTable(rows);
    expect(
      rows.filter((r) => !r.conforms),
      table,
    ).toEqual([]);
    // Sign-in twice (the code is asked for), every read, then refresh, sign-out and the refused refresh.
    expect(rows.filter((r) => r.call === 'POST /api/auth/login').map((r) => r.status)).toEqual([200, 200]);
    expect(rows.slice(-3).map((r) => `${r.call} ${r.status}`)).toEqual([
      'POST /api/auth/refresh 200',
      'POST /api/auth/logout 204',
      'POST /api/auth/refresh 401',
    ]);
    const reads = new Set(rows.filter((r) => r.call.startsWith('GET ')).map((r) => r.call));
    const contractReads = loadContract().operations.filter((o) => o.call.startsWith('GET '));
    expect(reads.size).toBe(contractReads.length);
  });
});
