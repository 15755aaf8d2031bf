import { ServiceError, badRequest } from './errors.ts';

/** The JSON body as a plain object; anything else (absent, array, text) is refused. */
export function bodyObject(body: unknown): Record<string, unknown> {
  if (body === undefined || body === null) return {};
  if (typeof body !== 'object' || Array.isArray(body))
    throw badRequest('The request body must be a JSON object.');
  return body as Record<string, unknown>;
}

export function requiredString(body: Record<string, unknown>, name: string, label = name): string {
  const v = body[name];
  if (typeof v !== 'string' || v.trim() === '') throw badRequest(`${label} is required.`);
  return v;
}

export function optionalString(body: Record<string, unknown>, name: string): string | null {
  const v = body[name];
  if (v === undefined || v === null) return null;
  if (typeof v !== 'string') throw badRequest(`${name} must be a text.`);
  return v;
}

/** A 1-based whole number from the query, or the fallback when absent. */
export function queryInt(query: unknown, name: string, fallback: number): number {
  const raw = (query as Record<string, unknown> | undefined)?.[name];
  if (raw === undefined || raw === '') return fallback;
  const n = Number(raw);
  if (typeof raw !== 'string' || !/^\d+$/.test(raw) || !Number.isSafeInteger(n) || n < 1) {
    throw badRequest(`${name} must be a whole number of at least 1.`);
  }
  return n;
}

/** An ISO-8601 time from the query, or the fallback when absent. */
export function queryTime(query: unknown, name: string, fallback: Date): Date {
  const raw = (query as Record<string, unknown> | undefined)?.[name];
  if (raw === undefined || raw === '') return fallback;
  const d = typeof raw === 'string' && /^\d{4}-\d{2}-\d{2}T/.test(raw) ? new Date(raw) : new Date(NaN);
  if (Number.isNaN(d.getTime())) throw badRequest(`${name} must be an ISO-8601 time.`);
  return d;
}

// Control characters (C0, DEL, C1), the bidirectional embeddings, overrides and isolates that can make a
// text display as something else, and UTF-16 halves without their partner.
const UNSAFE_TEXT =
  // eslint-disable-next-line no-control-regex -- finding control characters is the point
  /[\u0000-\u001f\u007f-\u009f\u202a-\u202e\u2066-\u2069]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/;

export function hasUnsafeCharacters(text: string): boolean {
  return UNSAFE_TEXT.test(text);
}

/** Refuses a text the service would store when it holds characters that have no place in it. */
export function checkStoredText(text: string, field: string, label = field): string {
  if (hasUnsafeCharacters(text)) {
    throw new ServiceError(
      400,
      `${label} contains characters that are not allowed (control characters, direction overrides or broken characters).`,
      'invalid_characters',
      field,
    );
  }
  return text;
}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export function normaliseEmail(raw: string, field = 'email'): string {
  const email = checkStoredText(raw.trim().toLowerCase(), field, 'Email');
  if (!EMAIL.test(email) || email.length > 254) throw badRequest('Enter a valid email address.');
  return email;
}

export const MIN_PASSWORD_LENGTH = 12;

export function checkNewPassword(password: string): void {
  if (password.length < MIN_PASSWORD_LENGTH) {
    throw badRequest(`The password must be at least ${MIN_PASSWORD_LENGTH} characters.`, 'weak_password');
  }
  if (password.length > 256)
    throw badRequest('The password must be at most 256 characters.', 'weak_password');
}
