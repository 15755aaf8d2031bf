import { afterAll, beforeAll } from 'vitest';
import type { FastifyInstance } from 'fastify';
import type { AddressInfo } from 'node:net';
import { AREAS, type BuildOptions } from '../app.ts';
import { buildService } from '../build.ts';
import type { AppContext, Area } from '../context.ts';

export const PASSWORD = 'Orvalis-Demo-2025';
export const CONSOLE_ORIGIN = 'http://127.0.0.1:5181';

export interface TestServer {
  url: string;
  app: FastifyInstance;
  ctx: AppContext;
  close(): Promise<void>;
}

/**
 * A stand-in on a free port with an in-memory database, the control API on and cheap password hashes;
 * built from the service's areas, or from others a test puts in their place.
 */
export async function startServer(
  options: BuildOptions = {},
  areas: readonly Area[] = AREAS,
): Promise<TestServer> {
  const app = await buildService(areas, {
    passwordHashCost: 1024,
    control: true,
    demoPassword: PASSWORD,
    ...options,
  });
  await app.listen({ port: 0, host: '127.0.0.1' });
  const { port } = app.server.address() as AddressInfo;
  const url = `http://127.0.0.1:${port}`;
  // The port is known only now; addresses the service hands out must point here.
  if (options.serviceOrigin === undefined) app.standin.settings.serviceOrigin = url;
  return { url, app, ctx: app.standin, close: () => app.close() };
}

/** The `name=value` part of a Set-Cookie header for a cookie name, or null. */
export function cookieFrom(res: Response, name: string): { pair: string; header: string } | null {
  for (const header of res.headers.getSetCookie()) {
    if (header.startsWith(`${name}=`)) return { pair: header.split(';')[0]!, header };
  }
  return null;
}

export async function postJson(
  url: string,
  body?: unknown,
  headers: Record<string, string> = {},
): Promise<Response> {
  return fetch(url, {
    method: 'POST',
    headers: body === undefined ? headers : { 'content-type': 'application/json', ...headers },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
}

export interface AdminSession {
  accessToken: string;
  cookie: string;
}

export async function signIn(
  server: TestServer,
  email: string,
  password = PASSWORD,
  totpCode: string | null = null,
): Promise<AdminSession> {
  const res = await postJson(`${server.url}/api/auth/login`, { email, password, totpCode });
  if (res.status !== 200) throw new Error(`sign-in of ${email} answered ${res.status}: ${await res.text()}`);
  const body = (await res.json()) as { accessToken: string };
  return { accessToken: body.accessToken, cookie: cookieFrom(res, 'orvalis_refresh')!.pair };
}

// Test answers are read loosely; each test asserts the fields it relies on.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type Json = any;

export async function getJson(
  server: TestServer,
  path: string,
  token: string,
): Promise<{ status: number; body: Json }> {
  const res = await fetch(`${server.url}${path}`, { headers: { authorization: `Bearer ${token}` } });
  const text = await res.text();
  return { status: res.status, body: text ? JSON.parse(text) : null };
}

export const ADMIN = {
  super: 'mara.quill@orvalis.test',
  superMfa: 'theo.brandt@orvalis.test',
  admin: 'nina.alvarez@orvalis.test',
  adminNoRecordings: 'paul.hughes@orvalis.test',
  monitor: 'iris.tanaka@orvalis.test',
  mustChange: 'omar.rahman@orvalis.test',
  disabled: 'elena.costa@orvalis.test',
  locked: 'lena.fischer@orvalis.test',
};

/** The JSON body of a response, read loosely as test answers are. */
export async function json(res: Response | Promise<Response>): Promise<Json> {
  return (await res).json();
}

export type AdminKey = keyof typeof ADMIN;

/** What a call answered: the status, the body as text, and the body read as JSON (null when empty). */
export interface Answer {
  status: number;
  body: Json;
  text: string;
}

export interface ServerFixture<K extends AdminKey> {
  /** The file's stand-in; readable once the file's first hook has run. */
  server: TestServer;
  /** An access token for each administrator asked for. */
  tokens: Record<K, string>;
  /** A call with a bearer token (none for null) and a JSON body when one is given. */
  request(method: string, path: string, token: string | null, body?: unknown): Promise<Response>;
  /** The same call, its answer read. */
  send(method: string, path: string, token: string | null, body?: unknown): Promise<Answer>;
}

/**
 * One stand-in for a whole test file, started before its tests (signing in the given administrators)
 * and closed after them. `server` reads through to the running one, so tests use it as they would
 * a TestServer of their own.
 */
export function useTestServer<K extends AdminKey = never>(
  options: BuildOptions = {},
  signInAs: readonly K[] = [],
  areas: readonly Area[] = AREAS,
): ServerFixture<K> {
  let started: TestServer | undefined;
  const running = (): TestServer => {
    if (started === undefined) throw new Error('the test server starts in beforeAll');
    return started;
  };
  const tokens = {} as Record<K, string>;
  beforeAll(async () => {
    started = await startServer(options, areas);
    for (const key of signInAs) tokens[key] = (await signIn(started, ADMIN[key])).accessToken;
  });
  afterAll(() => started?.close());
  const server: TestServer = {
    get url() {
      return running().url;
    },
    get app() {
      return running().app;
    },
    get ctx() {
      return running().ctx;
    },
    close: () => running().close(),
  };
  const request = (method: string, path: string, token: string | null, body?: unknown): Promise<Response> => {
    const headers: Record<string, string> = {};
    if (token !== null) headers.authorization = `Bearer ${token}`;
    if (body !== undefined) headers['content-type'] = 'application/json';
    return fetch(`${running().url}${path}`, {
      method,
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
    });
  };
  const send = async (
    method: string,
    path: string,
    token: string | null,
    body?: unknown,
  ): Promise<Answer> => {
    const res = await request(method, path, token, body);
    const text = await res.text();
    return { status: res.status, text, body: text ? JSON.parse(text) : null };
  };
  return { server, tokens, request, send };
}
