// The conversation list's texts and search.
import type { ConversationEntry, SupportMessage } from '../support/types';

export function matchingConversations(
  list: readonly ConversationEntry[],
  query: string,
): ConversationEntry[] {
  const term = query.trim().toLowerCase();
  if (term === '') return [...list];
  return list.filter(
    (c) => c.employeeName.toLowerCase().includes(term) || c.employeeEmail.toLowerCase().includes(term),
  );
}

/** The entry's last line, or null for "No messages yet — start the conversation". */
export function lastLine(entry: ConversationEntry): string | null {
  const has = entry.hasMessages ?? entry.lastBody !== '';
  if (!has) return null;
  return `${entry.lastSender === 'Administrator' ? 'You: ' : ''}${entry.lastBody}`;
}

/** Entries other than conversation markers, and those of them with a file. */
export function threadCounts(thread: readonly SupportMessage[]): { messages: number; attachments: number } {
  const messages = thread.filter((m) => m.deleted !== 'Conversation');
  return { messages: messages.length, attachments: messages.filter((m) => m.hasAttachment).length };
}

export function conversationDeletedNotice(result: {
  outcome: string;
  messagesRemoved: number;
  attachmentsRemoved: number;
}): string {
  return result.outcome === 'Deleted'
    ? `Conversation deleted: ${result.messagesRemoved} message(s) and ${result.attachmentsRemoved} attachment(s) removed.`
    : 'There was nothing to delete.';
}
