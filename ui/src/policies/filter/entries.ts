// The list fields as text: how typed text becomes entries in each panel, when two lists count as
// different, and the shortcuts that append fixed names (desktop e-mail apps, uncovered GitHub hosts).

/** Global panel: one entry per line. */
export function lineEntries(text: string): string[] {
  return text
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter((line) => line !== '');
}

/** Per-machine panel: entries split at line breaks and at commas. */
export function lineOrCommaEntries(text: string): string[] {
  return text
    .split(/\r?\n|,/)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
}

export function sameEntries(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((entry, i) => entry === b[i]);
}

const asSet = (list: readonly string[]): string[] =>
  [...new Set(list.map((entry) => entry.toLowerCase()))].sort();

/** Global panel: order, case and repeats do not make a change. */
export function sameEntrySet(a: readonly string[], b: readonly string[]): boolean {
  return sameEntries(asSet(a), asSet(b));
}

export const DESKTOP_EMAIL_APPS: readonly string[] = [
  'outlook',
  'olk',
  'hxoutlook',
  'thunderbird',
  'betterbird',
  'mailspring',
  'mailclient',
  'mailbird',
  'postbox',
  'bluemail',
  'wlmail',
];

/** GitHub hosts where the account check cannot see who is signed in: the browser editor, then gists. */
export const UNCOVERED_GITHUB_HOSTS: readonly string[] = ['github.dev', 'gist.github.com'];

const comparable = (name: string): string =>
  name
    .trim()
    .toLowerCase()
    .replace(/\.exe$/, '');

/** The list with every name appended that it lacks; existing entries stay as they are, in their order. */
export function appendMissing(list: readonly string[], names: readonly string[]): string[] {
  const present = new Set(list.map(comparable));
  return [...list, ...names.filter((name) => !present.has(comparable(name)))];
}

/** The uncovered GitHub hosts in neither website list. */
export function uncoveredHostsMissing(blocked: readonly string[], allowed: readonly string[]): string[] {
  const listed = new Set([...blocked, ...allowed].map((e) => e.trim().toLowerCase()));
  return UNCOVERED_GITHUB_HOSTS.filter((host) => !listed.has(host));
}

export const entryCount = (n: number): string => `${n} ${n === 1 ? 'entry' : 'entries'}`;
