import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { getJson, json, useTestServer } from '../testing/server.ts';
import { MAX_AVATAR_URL_LENGTH } from './avatar.ts';

const { server, tokens } = useTestServer({}, ['admin', 'mustChange']);

const PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]).toString('base64');
const JPEG = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 16]).toString('base64');

const put = (token: string, body: unknown): Promise<Response> =>
  fetch(`${server.url}/api/administrators/me/avatar`, {
    method: 'PUT',
    headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` },
    body: JSON.stringify(body),
  });

describe('own profile picture', () => {
  it('stores an image data URL, serves it with the own record, removes it with null, audited', async () => {
    const url = `data:image/jpeg;base64,${JPEG}`;
    const set = await put(tokens.admin, { avatarUrl: url });
    expect(set.status).toBe(200);
    expect(await json(set)).toMatchObject({ id: 'adm-admin', avatarUrl: url });
    expect((await getJson(server, '/api/administrators/me', tokens.admin)).body.avatarUrl).toBe(url);
    expect(latestAudit(server.ctx.db, 1)[0]).toMatchObject({
      eventType: 'ConfigurationChanged',
      actorId: 'adm-admin',
      metadata: { setting: 'ProfilePicture', change: 'Updated' },
    });

    const removed = await put(tokens.admin, { avatarUrl: null });
    expect((await json(removed)).avatarUrl).toBeNull();
    expect(latestAudit(server.ctx.db, 1)[0]!.metadata).toMatchObject({ change: 'Removed' });
  });

  it.each([
    // A body of the wrong shape is refused by the contract's schema, before the picture is looked at.
    ['no field', {}, 'invalid_request'],
    ['a number', { avatarUrl: 7 }, 'invalid_request'],
    ['an address, not inline', { avatarUrl: 'https://example.test/me.png' }, 'invalid_avatar'],
    [
      'SVG',
      { avatarUrl: `data:image/svg+xml;base64,${Buffer.from('<svg/>').toString('base64')}` },
      'invalid_avatar',
    ],
    [
      'HTML',
      { avatarUrl: `data:text/html;base64,${Buffer.from('<p>').toString('base64')}` },
      'invalid_avatar',
    ],
    ['PNG bytes called JPEG', { avatarUrl: `data:image/jpeg;base64,${PNG}` }, 'invalid_avatar'],
    [
      'text called PNG',
      { avatarUrl: `data:image/png;base64,${Buffer.from('hello').toString('base64')}` },
      'invalid_avatar',
    ],
    [
      'too large',
      { avatarUrl: `data:image/png;base64,${PNG}${'A'.repeat(MAX_AVATAR_URL_LENGTH)}` },
      'avatar_too_large',
    ],
  ])('refuses %s with 400 and keeps the picture', async (_name, body, code) => {
    const before = (await getJson(server, '/api/administrators/me', tokens.admin)).body.avatarUrl;
    const res = await put(tokens.admin, body);
    expect(res.status).toBe(400);
    expect((await json(res)).code).toBe(code);
    expect((await getJson(server, '/api/administrators/me', tokens.admin)).body.avatarUrl).toBe(before);
  });

  it('waits for a pending password change like the other writes', async () => {
    const res = await put(tokens.mustChange, { avatarUrl: null });
    expect(res.status).toBe(403);
    expect((await json(res)).code).toBe('password_change_required');
  });
});
