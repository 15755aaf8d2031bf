import type { FastifyInstance } from 'fastify';
import { sendError } from './errors.ts';

/**
 * The name part of a Host header, lower-cased, without the port (IPv6 literals keep their brackets),
 * or null when there is none.
 */
export function hostName(header: string | undefined): string | null {
  if (!header) return null;
  const h = header.trim().toLowerCase();
  if (h.startsWith('[')) {
    const end = h.indexOf(']');
    return end > 0 ? h.slice(0, end + 1) : null;
  }
  const name = h.split(':')[0]!;
  return name === '' ? null : name;
}

export function hostAllowed(allowed: readonly string[], header: string | undefined): boolean {
  const name = hostName(header);
  return name !== null && allowed.includes(name);
}

export const HOST_REFUSED = 'This service does not answer to that host name.';

/**
 * Answers only to the names the service is configured to listen under. A page of another site whose name
 * was rebound to this address sends its own name as Host, and would otherwise pass the origin check as a
 * same-origin caller.
 */
export function installHostCheck(app: FastifyInstance, allowed: () => readonly string[]): void {
  app.addHook('onRequest', async (request, reply) => {
    if (!hostAllowed(allowed(), request.headers.host)) {
      return sendError(reply, 421, HOST_REFUSED, 'host_not_allowed');
    }
  });
}
