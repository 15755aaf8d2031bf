// Test helpers: an MSW server faking the service at fetch, and a JWT builder.
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll } from 'vitest';
import { SERVICE_ORIGIN } from '../service/constants';
import { setAccessToken, setSessionExpiredHandler } from '../service/token';

export const api = (path: string): string => SERVICE_ORIGIN + path;

/** A started MSW server, reset and cleared of session state after each test. */
export function startServiceServer(): ReturnType<typeof setupServer> {
  const server = setupServer();
  beforeAll(() => server.listen({ onUnhandledRequest: 'error' }));
  afterEach(() => {
    server.resetHandlers();
    setAccessToken(null);
    setSessionExpiredHandler(null);
  });
  afterAll(() => server.close());
  return server;
}

function base64url(text: string): string {
  const bytes = new TextEncoder().encode(text);
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

/** An unsigned token with the given payload (the console never checks signatures). */
export function makeToken(payload: Record<string, unknown>): string {
  return `${base64url('{"alg":"HS256","typ":"JWT"}')}.${base64url(JSON.stringify(payload))}.sig`;
}
