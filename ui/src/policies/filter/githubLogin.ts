// A typed GitHub user name: reduced to the bare lower-case name and checked before it joins the list.

const PREFIXES = ['https://github.com/', 'http://github.com/', 'github.com/', '@'];

export function normaliseLogin(typed: string): string {
  let name = typed.trim();
  const prefix = PREFIXES.find((p) => name.toLowerCase().startsWith(p));
  if (prefix) name = name.slice(prefix.length);
  return name.replace(/\/+$/, '').toLowerCase();
}

const LOGIN = /^[a-z0-9](?:-?[a-z0-9])*$/;

/** Why the normalised name cannot be added to `approved`, or null when it can. */
export function loginProblem(name: string, approved: readonly string[]): string | null {
  if (name === '') return 'Type a GitHub username.';
  if (name.includes('@')) return 'That looks like an email address. Use the GitHub username (e.g. octocat).';
  if (name.length > 39 || !LOGIN.test(name))
    return 'Not a valid GitHub username: letters, numbers and single hyphens, up to 39 characters.';
  if (approved.includes(name)) return `${name} is already approved.`;
  return null;
}
