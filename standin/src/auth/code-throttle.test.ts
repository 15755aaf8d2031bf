// Codes and passwords tried anywhere count like sign-in attempts: on a signed-in session (second-factor
// changes, password change) and on the employee's reset link. Asking for reset mails counts apart.
import { describe, expect, it } from 'vitest';
import { ADMIN, PASSWORD, postJson, signIn, useTestServer, type Json } from '../testing/server.ts';
import { totpCode } from './totp.ts';

const LIMITS = { windowSeconds: 60, perAccount: 3, perAddress: 5 };
const fx = useTestServer({ loginThrottle: LIMITS });
const { send } = fx;

const one = (sql: string, ...args: unknown[]): Json => fx.server.ctx.db.prepare(sql).get(...args);

describe('codes tried on a signed-in session', () => {
  it('are throttled per account, second-factor changes and the password change alike', async () => {
    const secret = one('SELECT totp_secret FROM administrators WHERE email = ?', ADMIN.superMfa).totp_secret;
    const { accessToken } = await signIn(fx.server, ADMIN.superMfa, PASSWORD, totpCode(secret));
    const tries = [
      ['/api/auth/mfa/disable', { code: '000000' }],
      ['/api/auth/mfa/recovery-codes/regenerate', { code: '000000' }],
      [
        '/api/auth/change-password',
        { currentPassword: 'not-the-password', newPassword: 'Another-pass-2025' },
      ],
    ] as const;
    const statuses: number[] = [];
    for (let i = 0; i < 4; i++) {
      const [path, body] = tries[i % tries.length]!;
      statuses.push((await send('POST', path, accessToken, body)).status);
    }
    expect(statuses).toEqual([400, 400, 400, 429]);
    // The sign-in page refuses the account from this address too, until the window passes.
    const signInAgain = await postJson(`${fx.server.url}/api/auth/login`, {
      email: ADMIN.superMfa,
      password: PASSWORD,
      totpCode: null,
    });
    expect(signInAgain.status).toBe(429);
  });
});

describe('employee password reset', () => {
  it('throttles guessed reset tokens', async () => {
    const statuses: number[] = [];
    for (let i = 0; i < 4; i++) {
      const res = await postJson(`${fx.server.url}/api/employee/auth/reset-password`, {
        token: `guess-${i}`,
        newPassword: 'Another-pass-2025',
      });
      statuses.push(res.status);
    }
    expect(statuses).toEqual([400, 400, 400, 429]);
  });

  it('never counts mails asked for as failed sign-ins', async () => {
    const email = 'jane.doe@orvalis.test';
    // Many mails from one address (an office behind one gateway), for many accounts.
    for (let i = 0; i < LIMITS.perAddress + 2; i++)
      await postJson(`${fx.server.url}/api/employee/auth/forgot-password`, {
        email: `someone${i}@orvalis.test`,
      });
    await postJson(`${fx.server.url}/api/employee/auth/forgot-password`, { email });
    const login = await postJson(`${fx.server.url}/api/employee/auth/login`, { email, password: PASSWORD });
    expect(login.status).toBe(200);
  });
});
