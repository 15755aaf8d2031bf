// The wording and ordering of the denylist and allowlist pages, kept apart so they are checked once.
import type { Bypass, ImportResult, ListKind, ListRule } from './types';

export const LIST_TEXTS: Readonly<
  Record<
    ListKind,
    {
      title: string;
      word: string;
      button: string;
      placeholder: string;
      reasonPlaceholder: string;
      blank: string;
      ungrouped: string;
      emptyList: string;
    }
  >
> = {
  deny: {
    title: 'Denylist',
    word: 'denylist',
    button: 'Block',
    placeholder: 'wetransfer.com or *.ngrok.io',
    reasonPlaceholder: 'personal file sharing',
    blank: 'Type a domain to block first — e.g. wetransfer.com or *.ngrok.io',
    ungrouped: 'Custom rules',
    emptyList: 'No deny rules yet.',
  },
  allow: {
    title: 'Allowlist',
    word: 'allowlist',
    button: 'Allow',
    placeholder: 'staging-design.netlify.app',
    reasonPlaceholder: 'design team staging',
    blank: 'Type a domain to allow first — e.g. staging-design.netlify.app',
    ungrouped: 'Exceptions',
    emptyList: 'No exceptions yet.',
  },
};

/** "*.example.com" for a bypass that covers subdomains. */
export function bypassDomain(b: Pick<Bypass, 'domain' | 'includeSubdomains'>): string {
  return b.includeSubdomains ? `*.${b.domain}` : b.domain;
}

export function addedText(rule: ListRule, kind: ListKind): string {
  const whom = rule.scopeLabel ? ` for ${rule.scopeLabel}` : '';
  return `${rule.display} added to the ${LIST_TEXTS[kind].word}${whom}.`;
}

/** "Import: 3 added, 1 already present, 5 invalid — a; b; c …." */
export function importText(result: ImportResult): string {
  const base = `Import: ${result.added} added, ${result.skipped} already present`;
  if (result.invalid.length === 0) return `${base}.`;
  const shown = result.invalid.slice(0, 3).join('; ');
  const more = result.invalid.length > 3 ? ' …' : '';
  return `${base}, ${result.invalid.length} invalid — ${shown}${more}.`;
}

/** "Everyone", the scope label, or "One machine" / "One employee". */
export function listScopeText(rule: Pick<ListRule, 'scopeLevel' | 'scopeLabel'>): string {
  if (rule.scopeLevel === 0) return 'Everyone';
  if (rule.scopeLabel) return rule.scopeLabel;
  return rule.scopeLevel === 4 ? 'One employee' : 'One machine';
}

/** "Until …" or, once passed, "Expired …" (shown in red); null without an expiry. */
export function expiryText(
  expiresUtc: string | null | undefined,
  now: number,
): { text: string; expired: boolean } | null {
  if (!expiresUtc) return null;
  const at = Date.parse(expiresUtc);
  if (Number.isNaN(at)) return null;
  const expired = at <= now;
  return { text: `${expired ? 'Expired' : 'Until'} ${new Date(at).toLocaleString()}`, expired };
}

/** A local date-and-time field's value as a UTC ISO-8601 time; undefined when empty or unreadable. */
export function localToUtc(value: string): string | undefined {
  if (!value) return undefined;
  const at = new Date(value);
  return Number.isNaN(at.getTime()) ? undefined : at.toISOString();
}

export function filterListRules(rules: readonly ListRule[], filter: string): ListRule[] {
  const text = filter.trim().toLowerCase();
  if (!text) return [...rules];
  return rules.filter(
    (r) =>
      r.domain.includes(text) ||
      (r.group ?? '').toLowerCase().includes(text) ||
      (r.reason ?? '').toLowerCase().includes(text) ||
      (r.scopeLabel ?? '').toLowerCase().includes(text),
  );
}

export interface RuleBlock {
  name: string;
  rules: ListRule[];
}

/** Sorted by group (no group sorts as "") then domain, in blocks; the group-less block takes its kind's name. */
export function groupListRules(rules: readonly ListRule[], kind: ListKind): RuleBlock[] {
  const sorted = [...rules].sort(
    (a, b) => (a.group ?? '').localeCompare(b.group ?? '') || a.domain.localeCompare(b.domain),
  );
  const blocks: RuleBlock[] = [];
  for (const rule of sorted) {
    const name = rule.group || LIST_TEXTS[kind].ungrouped;
    const last = blocks[blocks.length - 1];
    if (last && last.name === name) last.rules.push(rule);
    else blocks.push({ name, rules: [rule] });
  }
  return blocks;
}
