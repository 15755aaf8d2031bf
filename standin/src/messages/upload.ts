// The message form: a text and at most one file, read from a multipart body, with the limits a support
// conversation needs (one file per message, a size cap, a list of file types the service accepts).
import { ServiceError, badRequest } from '../http/errors.ts';
import { hasUnsafeCharacters } from '../http/validate.ts';
import type { NewAttachment } from './store.ts';

export const MAX_FILE_BYTES = 10 * 1024 * 1024;
export const MAX_BODY_CHARS = 4000;
/** Room for the text and the multipart framing around the largest file. */
export const MAX_UPLOAD_BYTES = MAX_FILE_BYTES + 64 * 1024;

/** Types a file may be stored and served as; anything else is refused with 415. */
export const ATTACHMENT_TYPES: ReadonlySet<string> = new Set([
  'image/png',
  'image/jpeg',
  'image/gif',
  'image/webp',
  'image/svg+xml',
  'application/pdf',
  'text/plain',
  'text/csv',
  'application/json',
  'application/zip',
  'application/x-zip-compressed',
  'application/msword',
  'application/vnd.ms-excel',
  'application/vnd.ms-powerpoint',
  'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
  'application/vnd.openxmlformats-officedocument.presentationml.presentation',
  // What browsers send for a file of a type they do not know; it is only ever offered as a download.
  'application/octet-stream',
]);

export const TOO_LARGE = `A file can be at most ${MAX_FILE_BYTES / (1024 * 1024)} MB.`;

/** The media type without parameters, lower case. */
export function bareType(contentType: string): string {
  return contentType.split(';')[0]!.trim().toLowerCase();
}

/** A file name without folders or characters that do not belong in one, at most 200 characters. */
export function safeFileName(name: string): string {
  const base = name.split(/[\\/]/).pop() ?? '';
  // eslint-disable-next-line no-control-regex -- control characters are what is removed
  const clean = base.replace(/[\u0000-\u001f\u007f-\u009f\u202a-\u202e\u2066-\u2069"]/g, '').trim();
  return (clean === '' ? 'attachment' : clean).slice(0, 200);
}

export interface MessageForm {
  body: string;
  attachment: NewAttachment | null;
}

/** Reads the parsed form; refuses what the conversation cannot hold. */
export async function readMessageForm(form: unknown): Promise<MessageForm> {
  if (!(form instanceof FormData))
    throw new ServiceError(415, 'Send the message as multipart form data.', 'unsupported_media_type');
  const rawBody = form.get('body');
  const body = (typeof rawBody === 'string' ? rawBody : '').replace(/\r\n?/g, '\n').trim();
  if (body.length > MAX_BODY_CHARS)
    throw badRequest(`A message can be at most ${MAX_BODY_CHARS} characters.`);
  if (hasUnsafeCharacters(body.replace(/[\n\t]/g, ' ')))
    throw badRequest('The message contains characters that are not allowed.', 'invalid_characters');
  const files = form.getAll('file').flatMap((f) => (typeof f === 'string' ? [] : [f]));
  if (files.length > 1) throw badRequest('Attach one file per message.', 'too_many_files');
  const file = files[0];
  if (!file) {
    if (body === '') throw badRequest('Write a message or attach a file.', 'empty_message');
    return { body, attachment: null };
  }
  if (file.size === 0) throw badRequest('The file is empty.', 'empty_file');
  if (file.size > MAX_FILE_BYTES) throw new ServiceError(413, TOO_LARGE, 'file_too_large');
  const contentType = bareType(file.type || 'application/octet-stream');
  if (!ATTACHMENT_TYPES.has(contentType))
    throw new ServiceError(
      415,
      'This type of file cannot be sent. Send pictures, PDFs, text, office documents or ZIP archives.',
      'unsupported_file_type',
    );
  return {
    body,
    attachment: {
      fileName: safeFileName(file.name),
      contentType,
      content: Buffer.from(await file.arrayBuffer()),
    },
  };
}
