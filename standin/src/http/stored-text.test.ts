import { describe, expect, it } from 'vitest';
import { getJson, postJson, useTestServer, type Json } from '../testing/server.ts';
import { hasUnsafeCharacters } from './validate.ts';
import { vmIdByIndex } from '../workstations/seed.ts';

describe('text the service would store', () => {
  it.each([
    ['NUL', 'a\u0000b', true],
    ['a line feed', 'a\nb', true],
    ['DEL', 'a\u007fb', true],
    ['a C1 control', 'a\u0085b', true],
    ['a right-to-left override', 'bidi\u202egnp.exe', true],
    ['a left-to-right embedding', '\u202aabc', true],
    ['a first-strong isolate', 'abc\u2068', true],
    ['a pop isolate', '\u2069', true],
    ['a lone high surrogate', 'ab\ud83d', true],
    ['a lone low surrogate', '\ude00ab', true],
    ['reversed surrogates', '\ude00\ud83d', true],
    ['accents, CJK and an emoji', 'Zoë Ōtsuka 山田 🙂', false],
    ['a right-to-left script', 'مرحبا', false],
    ['a zero-width joiner in an emoji', '👩‍💻', false],
  ])('%s: unsafe is %s', (_name, text, unsafe) => {
    expect(hasUnsafeCharacters(text)).toBe(unsafe);
  });
});

const { server, tokens } = useTestServer({}, ['super']);
const auth = (): Record<string, string> => ({ authorization: `Bearer ${tokens.super}` });

const employee = {
  email: 'new.person@orvalis.test',
  password: 'twelve-chars-ok',
  displayName: 'New Person',
  vmCode: 'VM-0002',
  jobTitle: 'Analyst',
};
const machine = {
  name: 'QA-WS-77',
  employeeName: 'Rui Costa',
  department: 'QA',
  operatingSystem: 'Ubuntu 22.04 LTS',
  tailscaleAddress: '100.100.77.1',
  agentVersion: '2.4.1',
  displays: [],
};

describe('every stored free-text field refuses unsafe characters, naming the field', () => {
  it.each([
    ['/api/employee/auth/register', 'displayName', 'Eve\u0000', employee],
    ['/api/employee/auth/register', 'jobTitle', 'Lead\u202e', employee],
    ['/api/employee/auth/register', 'email', 'x\u0085@orvalis.test', employee],
    ['/api/vms', 'name', 'WS\ud800', machine],
    ['/api/vms', 'employeeName', 'Rui\u2066', machine],
    ['/api/vms', 'operatingSystem', 'Linux\u0007', machine],
    ['/api/vms', 'agentVersion', '2.4\u009b1', machine],
    ['/__sim/vms/{vm}/status', 'status', 'Online\u0000', { status: 'Online' }],
  ])('POST %s refuses %s', async (path, field, bad, body) => {
    const url = `${server.url}${path.replace('{vm}', vmIdByIndex(server.ctx, 0))}`;
    const res = await postJson(url, { ...body, [field]: bad }, auth());
    expect(res.status).toBe(400);
    const error: Json = await res.json();
    expect(error).toMatchObject({ code: 'invalid_characters', field });
  });

  it('refuses an audit filter that the export would keep', async () => {
    const res = await getJson(
      server,
      `/api/audit-events/export?search=${encodeURIComponent('a\u0000b')}`,
      tokens.super,
    );
    expect(res).toMatchObject({ status: 400, body: { code: 'invalid_characters', field: 'search' } });
  });

  it('stores names in any script', async () => {
    const res = await postJson(
      `${server.url}/api/employee/auth/register`,
      { ...employee, displayName: 'Zoë 山田 🙂', jobTitle: 'مهندس' },
      {},
    );
    expect(res.status).toBe(201);
  });
});
