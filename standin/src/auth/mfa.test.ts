import { describe, expect, it } from 'vitest';
import { totpCode } from './totp.ts';
import { ADMIN, PASSWORD, getJson, postJson, signIn, useTestServer, json } from '../testing/server.ts';

const { server } = useTestServer();

describe('MFA enrolment', () => {
  it('enrols, then asks for codes at sign-in, takes each recovery code once, and disables', async () => {
    const { accessToken } = await signIn(server, ADMIN.admin);
    const call = (path: string, body?: object): Promise<Response> =>
      postJson(`${server.url}/api/auth/mfa${path}`, body, { authorization: `Bearer ${accessToken}` });
    expect((await getJson(server, '/api/auth/mfa/status', accessToken)).body).toEqual({
      enabled: false,
      recoveryCodesRemaining: 0,
    });

    expect((await call('/enroll/confirm', { code: '123456' })).status).toBe(409);
    const { secret } = await json(call('/enroll/begin'));
    expect(secret).toMatch(/^[A-Z2-7]{32}$/);
    const wrong = await call('/enroll/confirm', { code: '000000' });
    expect(wrong.status).toBe(400);
    expect((await json(wrong)).message).toBe('That code is not correct.');
    const confirmed = await call('/enroll/confirm', { code: totpCode(secret) });
    const { recoveryCodes } = await json(confirmed);
    expect(recoveryCodes).toHaveLength(10);
    expect((await getJson(server, '/api/auth/mfa/status', accessToken)).body).toEqual({
      enabled: true,
      recoveryCodesRemaining: 10,
    });
    expect((await call('/enroll/begin')).status).toBe(409);

    const login = (totpCode: string | null): Promise<Response> =>
      postJson(`${server.url}/api/auth/login`, { email: ADMIN.admin, password: PASSWORD, totpCode });
    expect(await (await login(null)).json()).toEqual({ mfaRequired: true });
    expect((await login(recoveryCodes[0])).status).toBe(200);
    expect((await login(recoveryCodes[0])).status).toBe(401);
    expect((await getJson(server, '/api/auth/mfa/status', accessToken)).body.recoveryCodesRemaining).toBe(9);

    // The confirming code's step is spent, so regenerating takes the next step's code, and only once.
    const next = totpCode(secret, Date.now() + 30_000);
    const regenerated = await call('/recovery-codes/regenerate', { code: next });
    expect(regenerated.status).toBe(200);
    const newCodes: string[] = (await json(regenerated)).recoveryCodes;
    expect(newCodes).toHaveLength(10);
    expect(newCodes).not.toContain(recoveryCodes[1]);
    expect((await call('/disable', { code: next })).status).toBe(400);
    expect((await call('/disable', { code: recoveryCodes[1] })).status).toBe(400);

    expect((await call('/disable', { code: newCodes[0] })).status).toBe(204);
    expect((await getJson(server, '/api/auth/mfa/status', accessToken)).body).toEqual({
      enabled: false,
      recoveryCodesRemaining: 0,
    });
    expect((await login(null)).status).toBe(200);
  });
});
