import { Secret, TOTP } from 'otpauth';
import { checkAnswer } from '../openapi/answers.ts';
import { loadContract, type ContractOperation } from '../openapi/document.ts';

export interface ConformanceOptions {
  /** The service origin, scheme and host, no trailing slash. */
  origin: string;
  email: string;
  password: string;
  /** Base32 TOTP secret of the administrator, when the account has two-factor sign-in. */
  totpSecret?: string;
}

export interface ConformanceRow {
  call: string;
  /** The path actually called. */
  path: string;
  status: number | null;
  conforms: boolean;
  /** The first difference, or a note (why an id was made up, why nothing was called). */
  note: string;
}

const ABSENT = 'conformance-absent-id';
const CLIENT_HEADER = { 'X-Orvalis-Client': 'admin-web (web)' };

function totp(secret: string): string {
  return new TOTP({ algorithm: 'SHA1', digits: 6, period: 30, secret: Secret.fromBase32(secret) }).generate();
}

interface Answer {
  status: number;
  contentType: string | undefined;
  text: string;
  cookies: string[];
}

async function send(
  origin: string,
  method: string,
  path: string,
  headers: Record<string, string>,
  body?: unknown,
): Promise<Answer> {
  const res = await fetch(`${origin}${path}`, {
    method,
    headers: {
      ...CLIENT_HEADER,
      ...headers,
      ...(body === undefined ? {} : { 'content-type': 'application/json' }),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
    redirect: 'manual',
  });
  const contentType = res.headers.get('content-type') ?? undefined;
  const bytes = Buffer.from(await res.arrayBuffer());
  const text = /json|text|yaml/i.test(contentType ?? '')
    ? bytes.toString('utf8')
    : bytes.length
      ? 'bytes'
      : '';
  return { status: res.status, contentType, text, cookies: res.headers.getSetCookie() };
}

function row(op: ContractOperation, path: string, answer: Answer, note = ''): ConformanceRow {
  const mismatch = checkAnswer(op, answer.status, answer.contentType, answer.text);
  return {
    call: op.call,
    path,
    status: answer.status,
    conforms: mismatch === null,
    note: mismatch ? `${mismatch.field} ${mismatch.problem}` : note,
  };
}

type Json = Record<string, unknown>;
const list = (text: string): Json[] => {
  try {
    const v = JSON.parse(text) as unknown;
    if (Array.isArray(v)) return v as Json[];
    const items = (v as { items?: unknown }).items;
    return Array.isArray(items) ? (items as Json[]) : [];
  } catch {
    return [];
  }
};

/**
 * Signs in, calls every read-only operation of the contract (GET, never a write), then refreshes and
 * signs out; each answer is checked against the contract. Path identifiers come from earlier answers;
 * where the service has none, a made-up id is used and the error answer is what gets checked.
 */
export async function runConformance(options: ConformanceOptions): Promise<ConformanceRow[]> {
  const contract = loadContract();
  const op = (call: string): ContractOperation => {
    const found = contract.operations.find((o) => o.call === call);
    if (!found) throw new Error(`the contract has no ${call}`);
    return found;
  };
  const rows: ConformanceRow[] = [];
  const origin = options.origin.replace(/\/+$/, '');

  // ---- Sign-in ----
  const login = op('POST /api/auth/login');
  let answer = await send(
    origin,
    'POST',
    '/api/auth/login',
    {},
    { email: options.email, password: options.password, totpCode: null },
  );
  rows.push(row(login, '/api/auth/login', answer, 'password'));
  let parsed = answer.status === 200 ? (JSON.parse(answer.text) as Json) : {};
  if (parsed.mfaRequired === true) {
    if (!options.totpSecret)
      throw new Error('The account asks for an authenticator code; set ORVALIS_ADMIN_TOTP_SECRET.');
    answer = await send(
      origin,
      'POST',
      '/api/auth/login',
      {},
      { email: options.email, password: options.password, totpCode: totp(options.totpSecret) },
    );
    rows.push(row(login, '/api/auth/login', answer, 'with the authenticator code'));
    parsed = answer.status === 200 ? (JSON.parse(answer.text) as Json) : {};
  }
  if (typeof parsed.accessToken !== 'string') {
    throw new Error(`Sign-in failed with status ${answer.status}: ${answer.text.slice(0, 200)}`);
  }
  let token = parsed.accessToken;
  const cookie = answer.cookies.map((c) => c.split(';')[0]).join('; ');
  const auth = (): Record<string, string> => ({ authorization: `Bearer ${token}` });

  // Identifiers for the reads that need one, taken from list answers as they come.
  const ids: Record<string, string> = {};
  const take = (key: string, value: unknown): void => {
    if (ids[key] === undefined && typeof value === 'string' && value !== '') ids[key] = value;
  };
  const get = async (call: string, path: string, headers = auth()): Promise<Answer> => {
    const a = await send(origin, 'GET', path, headers);
    rows.push(row(op(call), path, a));
    return a;
  };

  const me = await get('GET /api/administrators/me', '/api/administrators/me');
  take('adminId', (JSON.parse(me.text || '{}') as Json).id);
  const vms = await get('GET /api/vms', '/api/vms?page=1&pageSize=200');
  for (const vm of list(vms.text)) take('vmId', vm.id);
  const vm = ids.vmId ?? ABSENT;
  const recordings = await get(
    'GET /api/vms/{vmId}/recordings/page',
    `/api/vms/${vm}/recordings/page?page=1&pageSize=100`,
  );
  for (const r of list(recordings.text)) take('recordingId', r.id);
  const shots = await get(
    'GET /api/vms/{vmId}/screenshots/page',
    `/api/vms/${vm}/screenshots/page?page=1&pageSize=100`,
  );
  for (const s of list(shots.text)) take('screenshotRef', s.screenshotRef);
  const conversations = await get('GET /api/support-messages', '/api/support-messages');
  for (const c of list(conversations.text)) if (c.hasMessages !== false) take('employeeId', c.employeeId);
  const conversation = await get(
    'GET /api/support-messages/{employeeId}',
    `/api/support-messages/${ids.employeeId ?? ABSENT}`,
  );
  for (const m of list(conversation.text)) if (m.hasAttachment === true) take('messageId', m.id);
  const ssoProviders = await get('GET /api/auth/sso/connections', '/api/auth/sso/connections', {});
  void ssoProviders;

  const today = new Date().toISOString().slice(0, 10);
  const now = new Date().toISOString();
  const dayAgo = new Date(Date.now() - 86_400_000).toISOString();
  const paths: Record<string, string> = {
    'GET /api/recordings/{id}/content': `/api/recordings/${ids.recordingId ?? ABSENT}/content`,
    'GET /api/activity/screenshots/{screenshotRef}': `/api/activity/screenshots/${encodeURIComponent(ids.screenshotRef ?? ABSENT)}`,
    'GET /api/support-messages/attachment/{messageId}': `/api/support-messages/attachment/${ids.messageId ?? ABSENT}`,
    'GET /api/vms/{vmId}/screenshots/days': `/api/vms/${vm}/screenshots/days?utcOffsetMinutes=0`,
    'GET /api/vms/{vmId}/reports/{date}': `/api/vms/${vm}/reports/${today}`,
    'GET /api/breaks/summary': `/api/breaks/summary?fromUtc=${encodeURIComponent(dayAgo)}&toUtc=${encodeURIComponent(now)}`,
    'GET /api/activity': `/api/activity?vmId=${vm}&page=1&pageSize=10`,
    'GET /api/audit-events': '/api/audit-events?page=1&pageSize=10',
    'GET /api/audit-events/export': `/api/audit-events/export?fromUtc=${encodeURIComponent(dayAgo)}`,
    'GET /api/media-archive/pending': '/api/media-archive/pending?kind=Recording&limit=5',
    'GET /api/vms/{id}/install-requests': `/api/vms/${vm}/install-requests?status=Pending`,
    'GET /api/tolvane/events': '/api/tolvane/events?page=1&pageSize=10',
    'GET /api/employee/summary': '/api/employee/summary?days=7',
    'GET /api/employee/calendar': `/api/employee/calendar?year=${today.slice(0, 4)}&month=${Number(today.slice(5, 7))}`,
  };
  const skip: Record<string, string> = {
    // Starting single sign-on opens a sign-in attempt at the provider: not a read.
    'GET /api/auth/sso/{id}/start': 'not called: it starts a sign-in at the provider',
  };
  const policies = await get('GET /api/tolvane/policies', '/api/tolvane/policies');
  for (const p of list(policies.text)) take('policyId', p.id);
  // An `{id}` names a machine under /api/vms/, an administrator under the administrator paths, a named
  // policy under the Tolvane policies.
  const idFor = (template: string): string | undefined =>
    template.startsWith('/api/vms/')
      ? ids.vmId
      : /^\/api\/(administrators|tab-permissions)\//.test(template)
        ? ids.adminId
        : template.startsWith('/api/tolvane/policies/')
          ? ids.policyId
          : undefined;
  const fill = (template: string): string =>
    template.replace(/\{(\w+)\}/g, (_m, name: string) => {
      if (name === 'kind') return 'deny';
      return (name === 'id' ? idFor(template) : ids[name]) ?? ABSENT;
    });
  const done = new Set(rows.map((r) => r.call));
  for (const o of contract.operations) {
    if (!o.call.startsWith('GET ') || done.has(o.call)) continue;
    if (skip[o.call]) {
      rows.push({ call: o.call, path: '', status: null, conforms: true, note: skip[o.call]! });
      continue;
    }
    const template = o.call.slice(4);
    const path = paths[o.call] ?? fill(template);
    // Employee calls need an employee's token: answered here with the refusal, which is checked too.
    const employee = template.startsWith('/api/employee/');
    const a = await send(origin, 'GET', path, employee ? {} : auth());
    const note = employee ? 'without an employee token' : path.includes(ABSENT) ? 'with a made-up id' : '';
    rows.push(row(o, path, a, note));
  }

  // ---- The session cycle: refresh with the cookie, sign out, and the refresh is refused after it ----
  const refresh = op('POST /api/auth/refresh');
  answer = await send(origin, 'POST', '/api/auth/refresh', { cookie });
  rows.push(row(refresh, '/api/auth/refresh', answer, 'with the refresh cookie'));
  if (answer.status === 200) token = (JSON.parse(answer.text) as { accessToken: string }).accessToken;
  const renewed = answer.cookies.map((c) => c.split(';')[0]).join('; ') || cookie;
  answer = await send(origin, 'POST', '/api/auth/logout', { ...auth(), cookie: renewed });
  rows.push(row(op('POST /api/auth/logout'), '/api/auth/logout', answer));
  answer = await send(origin, 'POST', '/api/auth/refresh', { cookie: renewed });
  rows.push({
    ...row(refresh, '/api/auth/refresh', answer, 'after sign-out'),
    ...(answer.status < 400 ? { conforms: false, note: 'a signed-out refresh cookie still works' } : {}),
  });
  return rows;
}

/** The table as text: call, status, conforms, first difference. */
export function formatTable(rows: ConformanceRow[]): string {
  const head = ['Call', 'Status', 'Conforms', 'First difference / note'];
  const body = rows.map((r) => [
    r.call,
    r.status === null ? '—' : String(r.status),
    r.conforms ? 'yes' : 'NO',
    r.note,
  ]);
  const widths = head.map((h, i) => Math.max(h.length, ...body.map((b) => b[i]!.length)));
  const line = (cells: string[]): string =>
    cells
      .map((c, i) => c.padEnd(widths[i]!))
      .join('  ')
      .trimEnd();
  return [line(head), widths.map((w) => '-'.repeat(w)).join('  '), ...body.map(line)].join('\n');
}
