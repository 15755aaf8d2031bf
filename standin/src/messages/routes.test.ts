import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { PASSWORD, json, postJson, useTestServer, type Json } from '../testing/server.ts';
import { MAX_FILE_BYTES } from './upload.ts';

const { server, tokens } = useTestServer({}, ['super', 'admin']);

const PNG = Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010806000000', 'hex');
const SVG = '<svg xmlns="http://www.w3.org/2000/svg"><script>alert(1)</script></svg>';

async function employeeToken(email: string): Promise<{ token: string; id: string }> {
  const body = await json(postJson(`${server.url}/api/employee/auth/login`, { email, password: PASSWORD }));
  return { token: body.accessToken, id: body.employee.id };
}

function form(body: string, ...files: [string | Uint8Array | Buffer, string, string][]): FormData {
  const f = new FormData();
  f.set('body', body);
  for (const [content, name, type] of files) f.append('file', new Blob([content], { type }), name);
  return f;
}

const call = (token: string, path: string, init: RequestInit = {}): Promise<Response> =>
  fetch(`${server.url}${path}`, { ...init, headers: { authorization: `Bearer ${token}`, ...init.headers } });

describe('support conversations', () => {
  it('carries messages and files both ways with unread counts and read marks', async () => {
    const jane = await employeeToken('jane.doe@orvalis.test');
    const sent = await call(jane.token, '/api/employee/messages', {
      method: 'POST',
      body: form('  screenshot of the error ', [PNG, 'error.png', 'image/png']),
    });
    expect(sent.status).toBe(201);

    const list: Json[] = await json(call(tokens.super, '/api/support-messages'));
    expect(list[0]).toMatchObject({
      employeeId: jane.id,
      unreadForAdmin: 1,
      hasMessages: true,
      lastBody: 'screenshot of the error',
      lastSender: 'Employee',
    });
    const thread: Json[] = await json(call(tokens.super, `/api/support-messages/${jane.id}`));
    const last = thread.at(-1);
    expect(last).toMatchObject({
      sender: 'Employee',
      body: 'screenshot of the error',
      hasAttachment: true,
      attachmentFileName: 'error.png',
      attachmentContentType: 'image/png',
      attachmentSizeBytes: PNG.length,
      deleted: null,
    });
    // Oldest first.
    expect(thread.map((m) => m.createdUtc)).toEqual([...thread.map((m) => m.createdUtc)].sort());
    expect((await json(call(tokens.super, '/api/support-messages')))[0].unreadForAdmin).toBe(0);

    const file = await call(tokens.super, `/api/support-messages/attachment/${last.id}`);
    expect(Buffer.from(await file.arrayBuffer())).toEqual(PNG);

    await call(tokens.super, `/api/support-messages/${jane.id}`, {
      method: 'POST',
      body: form('', [SVG, 'logo.svg', 'image/svg+xml']),
    });
    expect(await json(call(jane.token, '/api/employee/messages/unread'))).toEqual({ count: 1 });
    const own: Json[] = await json(call(jane.token, '/api/employee/messages'));
    expect(own.find((m) => m.id === last.id).read).toBe(true);
    expect(own.at(-1)).toMatchObject({
      sender: 'Administrator',
      body: '',
      attachmentContentType: 'image/svg+xml',
    });
    expect(await json(call(jane.token, '/api/employee/messages/unread'))).toEqual({ count: 0 });

    // Files are served as downloads that the browser may neither sniff nor run.
    const svg = await call(jane.token, `/api/employee/messages/${own.at(-1).id}/attachment`);
    expect(svg.headers.get('content-type')).toBe('image/svg+xml');
    expect(svg.headers.get('x-content-type-options')).toBe('nosniff');
    expect(svg.headers.get('content-disposition')).toBe("attachment; filename*=UTF-8''logo.svg");
    expect(svg.headers.get('content-security-policy')).toContain('sandbox');

    // Another employee cannot read it.
    const amara = await employeeToken('amara.okafor@orvalis.test');
    expect((await call(amara.token, `/api/employee/messages/${own.at(-1).id}/attachment`)).status).toBe(404);
  });

  it.each([
    [
      'a file over the size limit',
      form('', [new Uint8Array(MAX_FILE_BYTES + 1), 'big.bin', 'application/octet-stream']),
      413,
    ],
    ['an HTML file', form('', ['<p>x</p>', 'page.html', 'text/html']), 415],
    ['two files in one message', form('', ['a', 'a.txt', 'text/plain'], ['b', 'b.txt', 'text/plain']), 400],
    ['an empty message', form('   '), 400],
    ['a JSON body', JSON.stringify({ body: 'hi' }), 415],
  ])('refuses %s with a message', async (_name, body, status) => {
    const jane = await employeeToken('jane.doe@orvalis.test');
    const headers: Record<string, string> =
      typeof body === 'string' ? { 'content-type': 'application/json' } : {};
    const res = await call(jane.token, '/api/employee/messages', { method: 'POST', body, headers });
    expect(res.status).toBe(status);
    expect((await json(res)).message).toEqual(expect.any(String));
  });

  it('keeps the Messages page to Super Administrators', async () => {
    expect((await call(tokens.admin, '/api/support-messages')).status).toBe(403);
  });
});

describe('deleting messages and conversations', () => {
  it('leaves a marker per deleted message and one marker per deleted conversation, audited', async () => {
    const amara = await employeeToken('amara.okafor@orvalis.test');
    await call(amara.token, '/api/employee/messages', {
      method: 'POST',
      body: form('one', [PNG, 'a.png', 'image/png']),
    });
    await call(amara.token, '/api/employee/messages', { method: 'POST', body: form('two') });
    const thread: Json[] = await json(call(tokens.super, `/api/support-messages/${amara.id}`));
    const withFile = thread.find((m) => m.body === 'one');

    const path = `/api/support-messages/${amara.id}/messages/${withFile.id}`;
    expect((await call(tokens.super, path, { method: 'DELETE' })).status).toBe(204);
    expect((await call(tokens.super, path, { method: 'DELETE' })).status).toBe(409);
    expect(latestAudit(server.ctx.db, 1)[0]!.eventType).toBe('SupportMessageDeleted');
    const seen: Json[] = await json(call(amara.token, '/api/employee/messages'));
    expect(seen.find((m) => m.id === withFile.id)).toMatchObject({
      deleted: 'Message',
      body: '',
      hasAttachment: false,
    });
    expect((await call(tokens.super, `/api/support-messages/attachment/${withFile.id}`)).status).toBe(404);

    const first = await json(call(tokens.super, `/api/support-messages/${amara.id}`, { method: 'DELETE' }));
    // The seeded message, "one" (already a marker, no file left) and "two".
    expect(first).toEqual({ outcome: 'Deleted', messagesRemoved: thread.length, attachmentsRemoved: 0 });
    expect(latestAudit(server.ctx.db, 1)[0]!.eventType).toBe('SupportConversationDeleted');
    const second = await json(call(tokens.super, `/api/support-messages/${amara.id}`, { method: 'DELETE' }));
    expect(second).toEqual({ outcome: 'NothingToDelete', messagesRemoved: 0, attachmentsRemoved: 0 });
    const after: Json[] = await json(call(amara.token, '/api/employee/messages'));
    expect(after).toEqual([expect.objectContaining({ deleted: 'Conversation' })]);
  });
});
