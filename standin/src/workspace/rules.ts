// Input rules of the employee's own workspace calls, kept pure so that they can be tested without a server.
import { ServiceError, badRequest } from '../http/errors.ts';
import { checkStoredText } from '../http/validate.ts';

/** A prepared 256-pixel JPEG is well under this; the limit keeps a pasted photo from bloating every profile read. */
export const MAX_AVATAR_CHARS = 400_000;
const IMAGE_DATA_URL = /^data:image\/(png|jpeg|gif|webp);base64,[A-Za-z0-9+/]+={0,2}$/;

export const MAX_NAME_CHARS = 100;
export const MAX_JOB_TITLE_CHARS = 100;
export const MAX_PHONE_CHARS = 40;
const PHONE = /^[0-9+()\-. /x]*$/i;

export const MIN_BREAK_SECONDS = 60;
export const MAX_BREAK_SECONDS = 8 * 3600;
export const MAX_SUMMARY_DAYS = 366;

/** Present as text, null (clears it), or absent (leaves it): an empty text also clears. */
function clearable(body: Record<string, unknown>, name: string, max: number): string | null | undefined {
  if (!(name in body)) return undefined;
  const v = body[name];
  if (v === null) return null;
  if (typeof v !== 'string') throw badRequest(`${name} must be a text or null.`);
  const t = checkStoredText(v.trim(), name);
  if (t.length > max) throw badRequest(`${name} must be at most ${max} characters.`);
  return t === '' ? null : t;
}

export interface ProfileChange {
  displayName: string;
  jobTitle: string | null | undefined;
  phone: string | null | undefined;
}

export function profileChange(body: Record<string, unknown>): ProfileChange {
  const raw = body.displayName;
  if (typeof raw !== 'string' || raw.trim() === '') throw badRequest('Name is required.');
  const displayName = checkStoredText(raw.trim(), 'displayName', 'Name');
  if (displayName.length > MAX_NAME_CHARS)
    throw badRequest(`Name must be at most ${MAX_NAME_CHARS} characters.`);
  const jobTitle = clearable(body, 'jobTitle', MAX_JOB_TITLE_CHARS);
  const phone = clearable(body, 'phone', MAX_PHONE_CHARS);
  if (phone && !PHONE.test(phone))
    throw badRequest('Phone may hold only digits, spaces and + ( ) - . / x.', 'invalid_phone');
  return { displayName, jobTitle, phone };
}

/** Only an image carried inside the address itself: no remote address the portal would fetch. */
export function avatarValue(body: Record<string, unknown>): string | null {
  const v = body.avatarUrl;
  if (v === null || v === undefined) return null;
  if (typeof v !== 'string' || !IMAGE_DATA_URL.test(v)) {
    throw badRequest('The picture must be a PNG, JPEG, GIF or WebP image data address.', 'invalid_avatar');
  }
  if (v.length > MAX_AVATAR_CHARS) {
    throw new ServiceError(413, 'The picture is too large.', 'avatar_too_large');
  }
  return v;
}

export function consentValue(body: Record<string, unknown>): boolean {
  if (typeof body.granted !== 'boolean') throw badRequest('granted must be true or false.');
  return body.granted;
}

export function plannedBreakSeconds(body: Record<string, unknown>): number {
  const v = body.plannedDurationSeconds;
  if (typeof v !== 'number' || !Number.isInteger(v) || v < MIN_BREAK_SECONDS || v > MAX_BREAK_SECONDS) {
    throw badRequest(
      `plannedDurationSeconds must be a whole number from ${MIN_BREAK_SECONDS} to ${MAX_BREAK_SECONDS}.`,
    );
  }
  return v;
}

/** The first instant of a UTC month and of the month after it. */
export function monthWindow(year: number, month: number): { from: Date; to: Date } {
  if (!Number.isInteger(year) || year < 1970 || year > 9999)
    throw badRequest('year must be from 1970 to 9999.');
  if (!Number.isInteger(month) || month < 1 || month > 12) throw badRequest('month must be from 1 to 12.');
  return { from: new Date(Date.UTC(year, month - 1, 1)), to: new Date(Date.UTC(year, month, 1)) };
}

/** Tracked seconds per UTC day, in date order; days without time are left out. */
export function daysWorked(
  samples: readonly { captured_utc: string; duration_seconds: number }[],
): { date: string; totalSeconds: number }[] {
  const perDay = new Map<string, number>();
  for (const s of samples) {
    const day = s.captured_utc.slice(0, 10);
    perDay.set(day, (perDay.get(day) ?? 0) + s.duration_seconds);
  }
  return [...perDay.entries()]
    .filter(([, seconds]) => seconds > 0)
    .sort(([a], [b]) => a.localeCompare(b))
    .map(([day, seconds]) => ({ date: `${day}T00:00:00.000Z`, totalSeconds: Math.round(seconds) }));
}
