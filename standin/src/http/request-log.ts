import { createWriteStream, mkdirSync } from 'node:fs';
import { dirname } from 'node:path';
import type { FastifyInstance } from 'fastify';

const SECRET_PARAM = /token|state|code|secret|password|key|reset/i;

/** The path with the values of secret-looking query parameters blanked out. */
export function redactUrl(url: string): string {
  const q = url.indexOf('?');
  if (q < 0) return url;
  const params = new URLSearchParams(url.slice(q + 1));
  for (const name of [...params.keys()]) if (SECRET_PARAM.test(name)) params.set(name, '***');
  return `${url.slice(0, q)}?${params.toString()}`;
}

/**
 * One line per request: method, path without secrets, status, time. Bodies, headers and cookies are
 * never logged. Lines go to `file` (appended, its folder made) or, without one, to standard output.
 */
export function installRequestLog(app: FastifyInstance, file: string | null = null): void {
  let write = (line: string): void => void process.stdout.write(line);
  if (file) {
    mkdirSync(dirname(file), { recursive: true });
    const stream = createWriteStream(file, { flags: 'a' });
    write = (line) => void stream.write(line);
    app.addHook('onClose', async () => {
      await new Promise<void>((done) => stream.end(done));
    });
  }
  app.addHook('onResponse', async (request, reply) => {
    const ms = reply.elapsedTime.toFixed(1);
    write(
      `${new Date().toISOString()} ${request.method} ${redactUrl(request.url)} ${reply.statusCode} ${ms}ms\n`,
    );
  });
}
