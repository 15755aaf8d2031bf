import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';

export const messageMigrations: Migration[] = [
  {
    id: 'messages-1',
    sql: `CREATE TABLE support_messages (
      seq INTEGER PRIMARY KEY AUTOINCREMENT,
      id TEXT NOT NULL UNIQUE,
      employee_id TEXT NOT NULL REFERENCES employee_accounts (id) ON DELETE CASCADE,
      sender TEXT NOT NULL CHECK (sender IN ('Administrator', 'Employee')),
      admin_id TEXT,
      body TEXT NOT NULL DEFAULT '',
      created_utc TEXT NOT NULL,
      read_utc TEXT,
      attachment_name TEXT,
      attachment_type TEXT,
      attachment_size INTEGER,
      deleted TEXT CHECK (deleted IN ('Message', 'Conversation'))
    );
    CREATE INDEX support_messages_employee ON support_messages (employee_id, seq);
    CREATE TABLE support_attachments (
      message_id TEXT PRIMARY KEY REFERENCES support_messages (id) ON DELETE CASCADE,
      content BLOB NOT NULL
    );`,
  },
];

export type Sender = 'Administrator' | 'Employee';

interface MessageRow {
  seq: number;
  id: string;
  employee_id: string;
  sender: Sender;
  body: string;
  created_utc: string;
  read_utc: string | null;
  attachment_name: string | null;
  attachment_type: string | null;
  attachment_size: number | null;
  deleted: 'Message' | 'Conversation' | null;
}

/** A message as both sides receive it. */
export interface SupportMessage {
  id: string;
  sender: Sender;
  body: string;
  createdUtc: string;
  read: boolean;
  hasAttachment: boolean;
  attachmentFileName: string | null;
  attachmentContentType: string | null;
  attachmentSizeBytes: number | null;
  deleted: 'Message' | 'Conversation' | null;
}

export interface ConversationEntry {
  employeeId: string;
  employeeName: string;
  employeeEmail: string;
  unreadForAdmin: number;
  hasMessages: boolean;
  lastBody: string;
  lastSender: Sender;
}

function messageOf(r: MessageRow): SupportMessage {
  return {
    id: r.id,
    sender: r.sender,
    body: r.body,
    createdUtc: r.created_utc,
    read: r.read_utc !== null,
    hasAttachment: r.attachment_name !== null,
    attachmentFileName: r.attachment_name,
    attachmentContentType: r.attachment_type,
    attachmentSizeBytes: r.attachment_size,
    deleted: r.deleted,
  };
}

export interface NewAttachment {
  fileName: string;
  contentType: string;
  content: Buffer;
}

export function addMessage(
  db: Db,
  employeeId: string,
  sender: Sender,
  body: string,
  attachment: NewAttachment | null,
  adminId: string | null = null,
  at = new Date(),
): string {
  const id = randomUUID();
  db.transaction(() => {
    db.prepare(
      `INSERT INTO support_messages (id, employee_id, sender, admin_id, body, created_utc,
         attachment_name, attachment_type, attachment_size) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)`,
    ).run(
      id,
      employeeId,
      sender,
      adminId,
      body,
      at.toISOString(),
      attachment?.fileName ?? null,
      attachment?.contentType ?? null,
      attachment?.content.length ?? null,
    );
    if (attachment)
      db.prepare('INSERT INTO support_attachments (message_id, content) VALUES (?, ?)').run(
        id,
        attachment.content,
      );
  })();
  return id;
}

/** The conversation, oldest first. */
export function conversation(db: Db, employeeId: string): SupportMessage[] {
  const rows = db
    .prepare('SELECT * FROM support_messages WHERE employee_id = ? ORDER BY seq')
    .all(employeeId) as MessageRow[];
  return rows.map(messageOf);
}

/** Marks what `reader`'s side received as read. */
export function markRead(db: Db, employeeId: string, reader: Sender, at = new Date()): void {
  const from: Sender = reader === 'Administrator' ? 'Employee' : 'Administrator';
  db.prepare(
    `UPDATE support_messages SET read_utc = ? WHERE employee_id = ? AND sender = ? AND read_utc IS NULL
       AND deleted IS NULL`,
  ).run(at.toISOString(), employeeId, from);
}

/** Messages of the other side that `reader` has not read yet. */
export function unreadCount(db: Db, employeeId: string, reader: Sender): number {
  const from: Sender = reader === 'Administrator' ? 'Employee' : 'Administrator';
  const r = db
    .prepare(
      `SELECT COUNT(*) AS n FROM support_messages WHERE employee_id = ? AND sender = ? AND read_utc IS NULL
         AND deleted IS NULL`,
    )
    .get(employeeId, from) as { n: number };
  return r.n;
}

/** One entry per employee account: the newest conversations first, then those without messages by name. */
export function conversationList(db: Db): ConversationEntry[] {
  const rows = db
    .prepare(
      `SELECT e.id, e.display_name, e.email,
         (SELECT COUNT(*) FROM support_messages m WHERE m.employee_id = e.id AND m.sender = 'Employee'
            AND m.read_utc IS NULL AND m.deleted IS NULL) AS unread,
         (SELECT m.seq FROM support_messages m WHERE m.employee_id = e.id AND m.deleted IS NULL
            ORDER BY m.seq DESC LIMIT 1) AS last_seq
       FROM employee_accounts e`,
    )
    .all() as { id: string; display_name: string; email: string; unread: number; last_seq: number | null }[];
  const lastOf = db.prepare('SELECT body, sender, attachment_name FROM support_messages WHERE seq = ?');
  return rows
    .sort((a, b) => (b.last_seq ?? 0) - (a.last_seq ?? 0) || a.display_name.localeCompare(b.display_name))
    .map((r) => {
      const last =
        r.last_seq === null
          ? undefined
          : (lastOf.get(r.last_seq) as { body: string; sender: Sender; attachment_name: string | null });
      return {
        employeeId: r.id,
        employeeName: r.display_name,
        employeeEmail: r.email,
        unreadForAdmin: r.unread,
        hasMessages: last !== undefined,
        // A file sent without text still says what arrived.
        lastBody: last ? last.body || (last.attachment_name ? `📎 ${last.attachment_name}` : '') : '',
        lastSender: last?.sender ?? 'Administrator',
      };
    });
}

export interface StoredAttachment {
  employeeId: string;
  fileName: string;
  contentType: string;
  content: Buffer;
}

export function attachment(db: Db, messageId: string): StoredAttachment | undefined {
  const r = db
    .prepare(
      `SELECT m.employee_id, m.attachment_name, m.attachment_type, a.content FROM support_messages m
         JOIN support_attachments a ON a.message_id = m.id WHERE m.id = ? AND m.deleted IS NULL`,
    )
    .get(messageId) as
    { employee_id: string; attachment_name: string; attachment_type: string; content: Buffer } | undefined;
  return r
    ? {
        employeeId: r.employee_id,
        fileName: r.attachment_name,
        contentType: r.attachment_type,
        content: r.content,
      }
    : undefined;
}

export type MessageDeletion = 'deleted' | 'alreadyDeleted' | 'notFound';

/** Replaces one message by its marker: the text and the file go, the entry stays where it was. */
export function deleteMessage(db: Db, employeeId: string, messageId: string): MessageDeletion {
  const row = db
    .prepare('SELECT deleted FROM support_messages WHERE id = ? AND employee_id = ?')
    .get(messageId, employeeId) as { deleted: string | null } | undefined;
  if (!row) return 'notFound';
  if (row.deleted !== null) return 'alreadyDeleted';
  db.transaction(() => {
    db.prepare('DELETE FROM support_attachments WHERE message_id = ?').run(messageId);
    db.prepare(
      `UPDATE support_messages SET body = '', attachment_name = NULL, attachment_type = NULL,
         attachment_size = NULL, deleted = 'Message' WHERE id = ?`,
    ).run(messageId);
  })();
  return 'deleted';
}

export interface ConversationDeletion {
  messagesRemoved: number;
  attachmentsRemoved: number;
}

/**
 * Removes every entry of the conversation and leaves one conversation marker in their place; an
 * empty conversation (or one holding only markers) is left as it is.
 */
export function deleteConversation(db: Db, employeeId: string, at = new Date()): ConversationDeletion {
  return db.transaction(() => {
    const counts = db
      .prepare(
        `SELECT COUNT(*) AS messages, COUNT(attachment_name) AS attachments FROM support_messages
           WHERE employee_id = ? AND (deleted IS NULL OR deleted = 'Message')`,
      )
      .get(employeeId) as { messages: number; attachments: number };
    if (counts.messages === 0) return { messagesRemoved: 0, attachmentsRemoved: 0 };
    db.prepare('DELETE FROM support_messages WHERE employee_id = ?').run(employeeId);
    db.prepare(
      `INSERT INTO support_messages (id, employee_id, sender, body, created_utc, deleted)
         VALUES (?, ?, 'Administrator', '', ?, 'Conversation')`,
    ).run(randomUUID(), employeeId, at.toISOString());
    return { messagesRemoved: counts.messages, attachmentsRemoved: counts.attachments };
  })();
}
