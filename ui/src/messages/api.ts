// The administrator's support-conversation calls.
import { fetchBlob } from '../service/binary';
import { callJson, callVoid } from '../service/call';
import { ApiError } from '../service/errors';
import type { ConversationDeletion, ConversationEntry, SupportMessage } from '../support/types';

const conversationPath = (employeeId: string): string =>
  `/api/support-messages/${encodeURIComponent(employeeId)}`;

export function loadConversations(): Promise<ConversationEntry[]> {
  return callJson('/api/support-messages', { fallback: 'Failed to load messages.', errors: 'api' });
}

export function loadConversation(employeeId: string): Promise<SupportMessage[]> {
  return callJson(conversationPath(employeeId), {
    fallback: 'Failed to load the conversation.',
    errors: 'api',
  });
}

export function sendReply(employeeId: string, body: string, file: File | null): Promise<void> {
  const form = new FormData();
  form.set('body', body);
  if (file) form.set('file', file, file.name);
  return callVoid(conversationPath(employeeId), {
    method: 'POST',
    body: form,
    fallback: 'Failed to send your reply.',
  });
}

export function loadAttachment(messageId: string): Promise<Blob> {
  return fetchBlob(
    `/api/support-messages/attachment/${encodeURIComponent(messageId)}`,
    'Failed to load the attachment.',
  );
}

/** A message someone else already deleted counts as deleted. */
export async function deleteSupportMessage(employeeId: string, messageId: string): Promise<void> {
  try {
    await callVoid(`${conversationPath(employeeId)}/messages/${encodeURIComponent(messageId)}`, {
      method: 'DELETE',
      fallback: 'Failed to delete the message.',
      errors: 'api',
    });
  } catch (caught) {
    if (caught instanceof ApiError && caught.status === 409) return;
    throw caught;
  }
}

export function deleteSupportConversation(employeeId: string): Promise<ConversationDeletion> {
  return callJson(conversationPath(employeeId), {
    method: 'DELETE',
    fallback: 'Failed to delete the conversation.',
    errors: 'api',
  });
}
