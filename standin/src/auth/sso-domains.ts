// The e-mail domains a single sign-on connection accepts: a comma-separated list, empty for any.

const DOMAIN = /^(?=.{1,253}$)([a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\.)+[a-z]{2,63}$/;

export function parseEmailDomains(list: string): { domains: string[] } | { error: string } {
  const domains: string[] = [];
  for (const raw of list.split(',')) {
    const d = raw.trim().toLowerCase().replace(/^@/, '');
    if (d === '') continue;
    if (!DOMAIN.test(d)) return { error: `"${raw.trim()}" is not an e-mail domain.` };
    if (!domains.includes(d)) domains.push(d);
  }
  return { domains };
}

/** Whether an address may sign in through a connection with this list (empty list: any address). */
export function emailDomainAllowed(email: string, list: string): boolean {
  const parsed = parseEmailDomains(list);
  if ('error' in parsed) return false;
  if (parsed.domains.length === 0) return true;
  const at = email.lastIndexOf('@');
  return at > 0 && parsed.domains.includes(email.slice(at + 1).toLowerCase());
}
