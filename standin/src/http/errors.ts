import { STATUS_CODES } from 'node:http';
import type { FastifyInstance, FastifyReply } from 'fastify';

/** Thrown by handlers and guards; the error handler turns it into the service's JSON error body. */
export class ServiceError extends Error {
  constructor(
    readonly status: number,
    message: string,
    readonly code: string | null = null,
    /** The request field at fault, when there is one. */
    readonly field: string | null = null,
  ) {
    super(message);
    this.name = 'ServiceError';
  }
}

export interface ErrorBody {
  message: string;
  error: string;
  code: string | null;
  field?: string;
}

export function errorBody(
  status: number,
  message: string,
  code: string | null = null,
  field: string | null = null,
): ErrorBody {
  const body: ErrorBody = { message, error: STATUS_CODES[status] ?? 'Error', code };
  if (field !== null) body.field = field;
  return body;
}

export function sendError(
  reply: FastifyReply,
  status: number,
  message: string,
  code: string | null = null,
  field: string | null = null,
): FastifyReply {
  return reply
    .code(status)
    .type('application/json; charset=utf-8')
    .send(errorBody(status, message, code, field));
}

export const badRequest = (message: string, code = 'invalid_request'): ServiceError =>
  new ServiceError(400, message, code);
export const notFound = (message: string): ServiceError => new ServiceError(404, message, 'not_found');
export const forbidden = (message: string, code = 'forbidden'): ServiceError =>
  new ServiceError(403, message, code);
export const conflict = (message: string, code = 'conflict'): ServiceError =>
  new ServiceError(409, message, code);

export function installErrorHandling(app: FastifyInstance): void {
  app.setErrorHandler((err, request, reply) => {
    if (err instanceof ServiceError) return sendError(reply, err.status, err.message, err.code, err.field);
    const e = err as { statusCode?: number; code?: string; message?: string; validation?: unknown };
    if (e.statusCode && e.statusCode >= 400 && e.statusCode < 500) {
      const message =
        e.code === 'FST_ERR_CTP_INVALID_MEDIA_TYPE'
          ? 'Unsupported content type; send JSON.'
          : e.code?.startsWith('FST_ERR_CTP') || e.statusCode === 400
            ? 'The request body is not valid JSON.'
            : (e.message ?? 'Bad request.');
      const code = e.statusCode === 415 ? 'unsupported_media_type' : 'invalid_request';
      return sendError(reply, e.statusCode, message, code);
    }
    request.log.error(err);
    process.stderr.write(
      `standin: ${request.method} ${request.routeOptions.url ?? ''} failed: ${String(err)}\n`,
    );
    return sendError(reply, 500, 'The service failed to handle this request.', 'internal_error');
  });
  app.setNotFoundHandler((request, reply) => sendError(reply, 404, 'Not found.', 'not_found'));
}
