// The checks typed website entries get before a save: malformed entries (which block saving) and
// entries that look like a mistyped popular site or repeat another entry (which only warn).

export type FindingKind = 'malformed' | 'lookalike' | 'duplicate';

export interface DomainFinding {
  entry: string;
  message: string;
  kind: FindingKind;
}

/** Popular consumer sites, used only to spot mistyped domains. */
export const WELL_KNOWN_SITES: readonly string[] = [
  'youtube.com',
  'netflix.com',
  'twitch.tv',
  'tiktok.com',
  'vimeo.com',
  'facebook.com',
  'instagram.com',
  'twitter.com',
  'reddit.com',
  'linkedin.com',
  'pinterest.com',
  'whatsapp.com',
  'telegram.org',
  'discord.com',
  'upwork.com',
  'fiverr.com',
  'freelancer.com',
  'amazon.com',
  'ebay.com',
  'aliexpress.com',
  'spotify.com',
  'soundcloud.com',
  'roblox.com',
  'steampowered.com',
  'epicgames.com',
];

const SCHEME = /^[a-z][a-z0-9+.-]*:\/\//i;

/**
 * The host an entry names: no scheme, no leading dot, nothing from the first "/" on, no user part (all up
 * to the last "@", as addresses mean it), no port; lower case.
 */
export function entryHost(entry: string): string {
  let host = entry.trim().replace(SCHEME, '');
  if (host.startsWith('.')) host = host.slice(1);
  host = host.split('/')[0]!;
  // "user:pass@evil.example" names evil.example; keeping the part before the "@" would check "user".
  host = host.slice(host.lastIndexOf('@') + 1);
  host = host.split(':')[0]!;
  return host.toLowerCase();
}

/** Why an entry is malformed, or null when it is well formed (or blank, or the lone "*"). */
export function malformedReason(entry: string): string | null {
  const text = entry.trim();
  if (text === '' || text === '*') return null;
  if (/\s/.test(entry.trim())) return 'contains a space — one domain per line';
  if (text.includes(':/') && !/^https?:\/\//i.test(text))
    return 'looks like a mistyped address — use just the domain';
  const host = entryHost(text);
  if (host === '') return 'no domain in it';
  if (!host.includes('.')) return 'missing the ending, e.g. .com';
  if (!/^[a-z0-9.-]+$/.test(host) || host.startsWith('-') || host.endsWith('-') || host.endsWith('.'))
    return 'not a valid domain';
  return null;
}

/** Insertions, deletions and substitutions, each costing 1. */
export function editDistance(a: string, b: string): number {
  let previous = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; i++) {
    const row = [i];
    for (let j = 1; j <= b.length; j++) {
      const cost = a[i - 1] === b[j - 1] ? 0 : 1;
      row.push(Math.min(previous[j]! + 1, row[j - 1]! + 1, previous[j - 1]! + cost));
    }
    previous = row;
  }
  return previous[b.length]!;
}

/** The well-known site a host is probably a mistyping of, or null. */
export function lookalikeOf(host: string): string | null {
  if (WELL_KNOWN_SITES.includes(host)) return null;
  let best: { site: string; distance: number } | null = null;
  for (const site of WELL_KNOWN_SITES) {
    const distance = editDistance(host, site);
    const reach = site.length <= 8 ? 1 : 2;
    // Strictly closer only, so the earlier site wins a tie.
    if (distance <= reach && (best === null || distance < best.distance)) best = { site, distance };
  }
  return best?.site ?? null;
}

export interface NamedList {
  /** The list's label, as the panel shows it. */
  label: string;
  entries: readonly string[];
}

/**
 * The findings of each list, checked together: each entry on its own, then a host listed twice in one
 * list or in both lists.
 */
export function checkDomainLists(lists: readonly NamedList[]): DomainFinding[][] {
  const hostsOf = lists.map((list) =>
    list.entries.map((entry) => (malformedReason(entry) === null ? entryHost(entry) : null)),
  );
  return lists.map((list, index) => {
    const findings: DomainFinding[] = [];
    list.entries.forEach((entry, at) => {
      const malformed = malformedReason(entry);
      if (malformed !== null) {
        findings.push({ entry, message: malformed, kind: 'malformed' });
        return;
      }
      const host = hostsOf[index]![at]!;
      if (host === '' || entry.trim() === '*') return;
      const site = lookalikeOf(host);
      if (site !== null) findings.push({ entry, message: `did you mean ${site}?`, kind: 'lookalike' });
      if (hostsOf[index]!.indexOf(host) < at) {
        findings.push({ entry, message: 'listed twice', kind: 'duplicate' });
        return;
      }
      const other = lists.findIndex((_, o) => o < index && hostsOf[o]!.includes(host));
      if (other >= 0)
        findings.push({ entry, message: `also under ${lists[other]!.label}`, kind: 'duplicate' });
    });
    return findings;
  });
}

export function hasMalformed(findings: readonly (readonly DomainFinding[])[]): boolean {
  return findings.some((list) => list.some((f) => f.kind === 'malformed'));
}
