// The employee's support-conversation calls, through the employee client.
import { serviceError } from '../service/errors';
import { employeeCallJson, employeeRequest } from '../service/employeeClient';
import type { SupportMessage } from '../support/types';

async function ok(path: string, fallback: string, init?: RequestInit): Promise<Response> {
  const res = await employeeRequest(path, init);
  if (!res.ok) throw await serviceError(res, fallback);
  return res;
}

/** The number of unread replies, or null when the service has no messages (404). */
export async function loadUnreadCount(): Promise<number | null> {
  const res = await employeeRequest('/api/employee/messages/unread');
  if (res.status === 404) return null;
  if (!res.ok) throw await serviceError(res, 'Failed to check your messages.');
  const body = (await res.json()) as { count?: number };
  return body.count ?? 0;
}

export function loadOwnConversation(): Promise<SupportMessage[]> {
  return employeeCallJson('/api/employee/messages', { fallback: 'Failed to load your messages.' });
}

export async function sendOwnMessage(body: string, file: File | null): Promise<void> {
  const form = new FormData();
  form.set('body', body);
  if (file) form.set('file', file, file.name);
  await ok('/api/employee/messages', 'Failed to send your message.', { method: 'POST', body: form });
}

export async function loadOwnAttachment(messageId: string): Promise<Blob> {
  const res = await ok(
    `/api/employee/messages/${encodeURIComponent(messageId)}/attachment`,
    'Failed to load the attachment.',
  );
  return res.blob();
}
