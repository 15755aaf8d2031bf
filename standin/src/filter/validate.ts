// What a web filter save and an approved-accounts save may carry.
import type { EnforcementMode, WebFilterLists } from '@console/policies/types.ts';
import { badRequest } from '../http/errors.ts';
import { checkStoredText } from '../http/validate.ts';

const LIST_KEYS = [
  'blockedDomains',
  'allowedDomains',
  'approvedGitHubOrganizations',
  'blockedApplications',
  'lockdownBlockedApplications',
  'lockdownAllowedApplications',
] as const;

const MAX_ENTRIES = 1000;
const MAX_ENTRY_LENGTH = 253;
const MODES: readonly EnforcementMode[] = ['Audit', 'Enforce'];

function entries(value: unknown, key: string): string[] {
  if (!Array.isArray(value)) throw badRequest(`${key} must be a list of texts.`);
  if (value.length > MAX_ENTRIES) throw badRequest(`${key} holds more than ${MAX_ENTRIES} entries.`);
  const out: string[] = [];
  for (const raw of value) {
    if (typeof raw !== 'string') throw badRequest(`${key} must be a list of texts.`);
    const entry = checkStoredText(raw.trim(), key);
    if (entry === '') continue;
    if (entry.length > MAX_ENTRY_LENGTH)
      throw badRequest(`An entry of ${key} is longer than ${MAX_ENTRY_LENGTH} characters.`);
    if (/\s/.test(entry)) throw badRequest(`"${entry}" in ${key} contains a space: one entry per line.`);
    out.push(entry);
  }
  return out;
}

/** The eight fields, all present and of their kind; anything else in the body is refused. */
export function filterListsFrom(
  body: Record<string, unknown>,
  extra: readonly string[] = [],
): WebFilterLists {
  const known = [...LIST_KEYS, 'enforcementMode', 'lockdownDisableFirmwareBoot', ...extra];
  for (const key of Object.keys(body))
    if (!known.includes(key)) throw badRequest(`${key} is not a web filter policy field.`);
  const mode = body.enforcementMode;
  if (typeof mode !== 'string' || !(MODES as readonly string[]).includes(mode))
    throw badRequest('enforcementMode must be "Audit" or "Enforce".');
  if (typeof body.lockdownDisableFirmwareBoot !== 'boolean')
    throw badRequest('lockdownDisableFirmwareBoot must be true or false.');
  return {
    blockedDomains: entries(body.blockedDomains, 'blockedDomains'),
    allowedDomains: entries(body.allowedDomains, 'allowedDomains'),
    approvedGitHubOrganizations: entries(body.approvedGitHubOrganizations, 'approvedGitHubOrganizations'),
    enforcementMode: mode as EnforcementMode,
    blockedApplications: entries(body.blockedApplications, 'blockedApplications'),
    lockdownBlockedApplications: entries(body.lockdownBlockedApplications, 'lockdownBlockedApplications'),
    lockdownAllowedApplications: entries(body.lockdownAllowedApplications, 'lockdownAllowedApplications'),
    lockdownDisableFirmwareBoot: body.lockdownDisableFirmwareBoot,
  };
}

/** A pasted organisation token: one word of printable characters. */
export function tokenFrom(body: Record<string, unknown>): string {
  const raw = body.token;
  if (typeof raw !== 'string' || raw.trim() === '')
    throw badRequest('Paste a fine-grained personal access token first.');
  const token = checkStoredText(raw.trim(), 'token', 'The token');
  if (token.length > 1000 || /\s/.test(token)) throw badRequest('That does not look like a GitHub token.');
  return token;
}

const GITHUB_LOGIN = /^[a-z0-9](?:-?[a-z0-9])*$/;

/** Whether a lower-case name is a GitHub user name: up to 39 letters, digits and single inner hyphens. */
export function isGitHubLogin(name: string): boolean {
  return name.length >= 1 && name.length <= 39 && GITHUB_LOGIN.test(name);
}

export interface LoginsCheck {
  logins: string[];
  /** Entries left out, and why. */
  warnings: string[];
}

/**
 * The names to store: lower-cased, in the order sent, each once; what is not a GitHub user name is
 * left out with a warning rather than failing the whole list.
 */
export function loginsFrom(value: unknown): LoginsCheck {
  if (!Array.isArray(value) || value.some((v) => typeof v !== 'string'))
    throw badRequest('logins must be a list of GitHub usernames.');
  if (value.length > MAX_ENTRIES) throw badRequest(`logins holds more than ${MAX_ENTRIES} names.`);
  const logins: string[] = [];
  const warnings: string[] = [];
  for (const raw of value as string[]) {
    const name = raw.trim().replace(/^@/, '').toLowerCase();
    if (name === '') continue;
    if (!isGitHubLogin(name)) {
      const shown = checkStoredText(name.slice(0, 60), 'logins');
      warnings.push(`"${shown}" is not a valid GitHub username and was left out.`);
      continue;
    }
    if (!logins.includes(name)) logins.push(name);
  }
  return { logins, warnings };
}
