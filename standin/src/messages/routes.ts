import type { FastifyInstance, FastifyReply } from 'fastify';
import type { AppContext } from '../context.ts';
import { recordAudit } from '../audit/store.ts';
import { currentAdmin, currentEmployee } from '../access/request.ts';
import { SUPER_ONLY, access, employeeSession, signedIn } from '../access/need.ts';
import { getEmployee, type EmployeeRow } from '../employees/store.ts';
import { conflict, notFound, sendError } from '../http/errors.ts';
import {
  addMessage,
  attachment,
  conversation,
  conversationList,
  deleteConversation,
  deleteMessage,
  markRead,
  unreadCount,
  type StoredAttachment,
} from './store.ts';
import { MAX_UPLOAD_BYTES, TOO_LARGE, readMessageForm } from './upload.ts';

/** Sends a stored file so that no browser shows or runs it in place. */
function sendAttachment(reply: FastifyReply, file: StoredAttachment): FastifyReply {
  return reply
    .header('Content-Type', file.contentType)
    .header('X-Content-Type-Options', 'nosniff')
    .header('Content-Disposition', `attachment; filename*=UTF-8''${encodeURIComponent(file.fileName)}`)
    .header('Content-Security-Policy', "default-src 'none'; sandbox")
    .header('Cache-Control', 'private, no-store')
    .send(file.content);
}

/** Support conversations: administrators answer every employee; each employee writes in their own. */
export async function messageRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const { db } = ctx;
  // Multipart bodies are read on these routes only; everywhere else the API stays JSON-only.
  await app.register(async (scope) => {
    scope.addContentTypeParser(
      'multipart/form-data',
      { parseAs: 'buffer', bodyLimit: MAX_UPLOAD_BYTES },
      (request, body, done) => {
        new Response(body as Buffer, { headers: { 'content-type': request.headers['content-type']! } })
          .formData()
          .then(
            (form) => done(null, form),
            () =>
              done(Object.assign(new Error('The form could not be read.'), { statusCode: 400 }), undefined),
          );
      },
    );
    scope.setErrorHandler((err: Error & { code?: string }, _request, reply) => {
      if (err.code === 'FST_ERR_CTP_BODY_TOO_LARGE')
        return sendError(reply, 413, TOO_LARGE, 'file_too_large');
      throw err;
    });
    await routes(scope);
  });

  async function routes(r: FastifyInstance): Promise<void> {
    // The Messages page is for Super Administrators; deleting needs the data permission on top.
    const superOnly = access(signedIn({ roles: SUPER_ONLY }));
    const superDeletes = access(signedIn({ roles: SUPER_ONLY, capability: 'DeleteMessages' }));
    const employeeGuard = access(employeeSession());

    const accountOf = (id: string): EmployeeRow => {
      const row = getEmployee(db, id);
      if (!row) throw notFound('No such employee account.');
      return row;
    };

    r.get('/api/support-messages', superOnly, async () => conversationList(db));

    r.get<{ Params: { employeeId: string } }>(
      '/api/support-messages/:employeeId',
      superOnly,
      async (request) => {
        const employee = accountOf(request.params.employeeId);
        const thread = conversation(db, employee.id);
        markRead(db, employee.id, 'Administrator');
        return thread;
      },
    );

    r.post<{ Params: { employeeId: string } }>(
      '/api/support-messages/:employeeId',
      superOnly,
      async (request, reply) => {
        const employee = accountOf(request.params.employeeId);
        const form = await readMessageForm(request.body);
        const id = addMessage(
          db,
          employee.id,
          'Administrator',
          form.body,
          form.attachment,
          currentAdmin(request).id,
        );
        return reply.code(201).send({ id });
      },
    );

    r.get<{ Params: { messageId: string } }>(
      '/api/support-messages/attachment/:messageId',
      superOnly,
      async (request, reply) => {
        const file = attachment(db, request.params.messageId);
        if (!file) throw notFound('No such attachment.');
        return sendAttachment(reply, file);
      },
    );

    r.delete<{ Params: { employeeId: string; messageId: string } }>(
      '/api/support-messages/:employeeId/messages/:messageId',
      superDeletes,
      async (request, reply) => {
        const employee = accountOf(request.params.employeeId);
        const outcome = deleteMessage(db, employee.id, request.params.messageId);
        if (outcome === 'notFound') throw notFound('No such message in this conversation.');
        if (outcome === 'alreadyDeleted')
          throw conflict('This message was already deleted.', 'already_deleted');
        recordAudit(db, {
          eventType: 'SupportMessageDeleted',
          actorId: currentAdmin(request).id,
          vmId: employee.virtual_machine_id,
          sourceAddress: request.ip,
          metadata: { employeeId: employee.id, messageId: request.params.messageId },
        });
        return reply.code(204).send();
      },
    );

    r.delete<{ Params: { employeeId: string } }>(
      '/api/support-messages/:employeeId',
      superDeletes,
      async (request) => {
        const employee = accountOf(request.params.employeeId);
        const removed = deleteConversation(db, employee.id);
        const deleted = removed.messagesRemoved > 0;
        if (deleted) {
          recordAudit(db, {
            eventType: 'SupportConversationDeleted',
            actorId: currentAdmin(request).id,
            vmId: employee.virtual_machine_id,
            sourceAddress: request.ip,
            metadata: { employeeId: employee.id, ...removed },
          });
        }
        return { outcome: deleted ? 'Deleted' : 'NothingToDelete', ...removed };
      },
    );

    r.get('/api/employee/messages/unread', employeeGuard, async (request) => ({
      count: unreadCount(db, currentEmployee(request).id, 'Employee'),
    }));

    r.get('/api/employee/messages', employeeGuard, async (request) => {
      const employee = currentEmployee(request);
      const thread = conversation(db, employee.id);
      markRead(db, employee.id, 'Employee');
      return thread;
    });

    r.post('/api/employee/messages', employeeGuard, async (request, reply) => {
      const employee = currentEmployee(request);
      const form = await readMessageForm(request.body);
      const id = addMessage(db, employee.id, 'Employee', form.body, form.attachment);
      return reply.code(201).send({ id });
    });

    r.get<{ Params: { messageId: string } }>(
      '/api/employee/messages/:messageId/attachment',
      employeeGuard,
      async (request, reply) => {
        const file = attachment(db, request.params.messageId);
        // Another employee's file does not exist for this one.
        if (!file || file.employeeId !== currentEmployee(request).id) throw notFound('No such attachment.');
        return sendAttachment(reply, file);
      },
    );
  }
}
