// The rules of the custom deny and allow lists that need no database: how a typed domain is read,
// how it is shown, which deny rules an allow entry would reopen, and how pasted text is parsed.

const DOMAIN = /^(?=.{1,253}$)(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\.)+[a-z]{2,63}$/;

export interface ParsedDomain {
  domain: string;
  includeSubdomains: boolean;
}

/**
 * A domain as typed: an optional scheme, a leading "*." or "." for the domain and its subdomains, and
 * an optional port or path, which are dropped. Null when what is left is not a domain name.
 */
export function parseDomain(raw: string): ParsedDomain | null {
  let text = raw.trim().toLowerCase();
  text = text.replace(/^[a-z][a-z0-9+.-]*:\/\//, '');
  text = text
    .replace(/[/?#].*$/, '')
    .replace(/:\d+$/, '')
    .replace(/\.$/, '');
  let includeSubdomains = false;
  if (text.startsWith('*.')) {
    includeSubdomains = true;
    text = text.slice(2);
  } else if (text.startsWith('.')) {
    includeSubdomains = true;
    text = text.slice(1);
  }
  if (!DOMAIN.test(text)) return null;
  return { domain: text, includeSubdomains };
}

export function displayOf(d: ParsedDomain): string {
  return d.includeSubdomains ? `*.${d.domain}` : d.domain;
}

function under(child: string, parent: string): boolean {
  return child === parent || child.endsWith(`.${parent}`);
}

/** Whether any name that the allow entry opens is a name that the deny rule closes. */
export function reopens(allow: ParsedDomain, deny: ParsedDomain): boolean {
  if (deny.includeSubdomains ? under(allow.domain, deny.domain) : allow.domain === deny.domain) return true;
  // A wildcard allow opens everything under it, including what a narrower deny closes.
  return allow.includeSubdomains && under(deny.domain, allow.domain);
}

/** Every name a domain sits under, itself first: a.b.c gives a.b.c, b.c, c. */
function suffixes(domain: string): string[] {
  const out = [domain];
  for (let i = domain.indexOf('.'); i >= 0; i = domain.indexOf('.', i + 1)) out.push(domain.slice(i + 1));
  return out;
}

/**
 * `reopens` against many deny rules at once: the rules are indexed once, and each allow entry is then
 * checked by the names it sits under, so an import costs its lines plus the rules, not their product.
 */
export function reopensAny(denies: readonly ParsedDomain[]): (allow: ParsedDomain) => boolean {
  const exact = new Set<string>();
  const wildcard = new Set<string>();
  // Every name at or above a deny rule's domain: a wildcard allow of one of them opens that rule.
  const covered = new Set<string>();
  for (const d of denies) {
    (d.includeSubdomains ? wildcard : exact).add(d.domain);
    for (const s of suffixes(d.domain)) covered.add(s);
  }
  return (allow) =>
    exact.has(allow.domain) ||
    suffixes(allow.domain).some((s) => wildcard.has(s)) ||
    (allow.includeSubdomains && covered.has(allow.domain));
}

export interface ImportLine {
  domain: ParsedDomain;
  reason: string | null;
}

export interface ParsedImport {
  entries: ImportLine[];
  /** The rejected lines, as they were typed (trimmed). */
  invalid: string[];
}

/** One entry per line, "domain" or "domain,reason"; blank lines and "#" comments are skipped. */
export function parseImport(text: string): ParsedImport {
  const entries: ImportLine[] = [];
  const invalid: string[] = [];
  for (const raw of text.split(/\r\n|\r|\n/)) {
    const line = raw.trim();
    if (line === '' || line.startsWith('#')) continue;
    const comma = line.indexOf(',');
    const domainText = comma < 0 ? line : line.slice(0, comma);
    const reason = comma < 0 ? '' : line.slice(comma + 1).trim();
    const domain = parseDomain(domainText);
    if (!domain) invalid.push(line);
    else entries.push({ domain, reason: reason || null });
  }
  return { entries, invalid };
}

/** Deny groups whose reopening needs an acknowledgement: they exist to stop the filter being bypassed. */
export const HIGH_RISK_GROUPS: readonly string[] = [
  'Anonymizers & proxies',
  'Remote-access tools',
  'VPN services',
  'DNS-over-HTTPS resolvers',
];

export const KNOWN_SHARING_GROUPS: readonly string[] = [
  'File-transfer services',
  'Consumer cloud storage',
  'Data-drop / temporary-file / anonymous-share services',
  'Google file-sharing surfaces',
];

/** The seeded deny rules: [group, display form, why it is blocked]. */
export const DEFAULT_DENY_RULES: readonly (readonly [string, string, string])[] = [
  ['Anonymizers & proxies', '*.hidemyass.com', 'Web proxy that hides traffic from the filter'],
  ['Anonymizers & proxies', '*.proxysite.com', 'Web proxy that hides traffic from the filter'],
  ['Anonymizers & proxies', '*.torproject.org', 'Onion routing bypasses every network rule'],
  ['Remote-access tools', '*.teamviewer.com', 'Unattended remote control from outside'],
  ['Remote-access tools', '*.anydesk.com', 'Unattended remote control from outside'],
  ['Remote-access tools', '*.ngrok.io', 'Tunnels that expose the machine to the internet'],
  ['Remote-access tools', '*.trycloudflare.com', 'Tunnels that expose the machine to the internet'],
  ['VPN services', '*.nordvpn.com', 'Encrypted tunnel around the filter'],
  ['VPN services', '*.protonvpn.com', 'Encrypted tunnel around the filter'],
  ['DNS-over-HTTPS resolvers', 'dns.google', 'Private DNS skips the filter’s resolver'],
  ['DNS-over-HTTPS resolvers', 'cloudflare-dns.com', 'Private DNS skips the filter’s resolver'],
  ['File-transfer services', '*.wetransfer.com', 'Large transfers out of the company'],
  ['File-transfer services', '*.sendspace.com', 'Large transfers out of the company'],
  ['Consumer cloud storage', '*.dropbox.com', 'Personal storage outside company control'],
  ['Consumer cloud storage', '*.mega.nz', 'Personal storage outside company control'],
  ['Data-drop / temporary-file / anonymous-share services', '*.file.io', 'One-time anonymous uploads'],
  ['Data-drop / temporary-file / anonymous-share services', 'pastebin.com', 'Anonymous text drops'],
  ['Google file-sharing surfaces', 'sites.google.com', 'Public pages that can carry company files'],
];
