// Named policy rules without the database: validation of what a request carries, the canonical form
// of a rule set and its content hash, the display text of a target, and GitHub address parsing.
import { createHash } from 'node:crypto';
import { fieldError } from './scope.ts';
import { displayOf, parseDomain } from './lists-logic.ts';

export type PolicyTargetKind = 'Service' | 'Category' | 'Domain' | 'GitHub';
export const POLICY_TARGET_KINDS: readonly PolicyTargetKind[] = ['Service', 'Category', 'Domain', 'GitHub'];

export interface PolicyRule {
  targetKind: PolicyTargetKind;
  targetKey: string;
  includeSubdomains: boolean;
  action: 'Block' | 'Allow';
}

const GITHUB_OWNER = /^[a-z0-9](?:[a-z0-9-]{0,38})$/i;
const GITHUB_REPO = /^[a-z0-9._-]{1,100}$/i;

/** "owner" or "owner/repo", as GitHub names them. */
export function parseGitHubKey(key: string): { owner: string; repo: string | null } | null {
  const [owner, repo, ...rest] = key.split('/');
  if (rest.length > 0 || !owner || !GITHUB_OWNER.test(owner)) return null;
  if (repo === undefined) return { owner, repo: null };
  if (!GITHUB_REPO.test(repo) || repo === '.' || repo === '..') return null;
  return { owner, repo };
}

export const RULE_LIMIT = 500;

/**
 * The rules of a request, checked one by one (400 naming the rule's field at fault), with identical
 * rules merged. `exists` says whether a catalog service or category key is known.
 */
export function validateRules(
  raw: unknown,
  exists: (kind: 'Service' | 'Category', key: string) => boolean,
): PolicyRule[] {
  if (!Array.isArray(raw)) throw fieldError('rules', 'rules must be a list.');
  if (raw.length > RULE_LIMIT) throw fieldError('rules', `At most ${RULE_LIMIT} rules per policy.`);
  const out = new Map<string, PolicyRule>();
  raw.forEach((item, i) => {
    const at = `rules[${i}]`;
    if (item === null || typeof item !== 'object' || Array.isArray(item))
      throw fieldError(at, `${at} must be an object.`);
    const r = item as Record<string, unknown>;
    const kind = r.targetKind;
    if (typeof kind !== 'string' || !(POLICY_TARGET_KINDS as string[]).includes(kind))
      throw fieldError(
        `${at}.targetKind`,
        `${at}.targetKind must be one of ${POLICY_TARGET_KINDS.join(', ')}.`,
      );
    if (r.action !== 'Block' && r.action !== 'Allow')
      throw fieldError(`${at}.action`, `${at}.action must be "Block" or "Allow".`);
    if (r.includeSubdomains !== undefined && typeof r.includeSubdomains !== 'boolean')
      throw fieldError(`${at}.includeSubdomains`, `${at}.includeSubdomains must be true or false.`);
    if (typeof r.targetKey !== 'string' || r.targetKey.trim() === '')
      throw fieldError(`${at}.targetKey`, `${at}.targetKey is required.`);
    const typed = r.targetKey.trim();
    let key = typed;
    let includeSubdomains = r.includeSubdomains === true;
    if (kind === 'Domain') {
      const d = parseDomain(typed);
      if (!d) throw fieldError(`${at}.targetKey`, `"${typed.slice(0, 80)}" is not a domain name.`);
      key = d.domain;
      includeSubdomains ||= d.includeSubdomains;
    } else if (kind === 'GitHub') {
      const gh = parseGitHubKey(typed);
      if (!gh)
        throw fieldError(
          `${at}.targetKey`,
          `"${typed.slice(0, 80)}" is not a GitHub organization or organization/repository.`,
        );
      key = (gh.repo ? `${gh.owner}/${gh.repo}` : gh.owner).toLowerCase();
      includeSubdomains = false;
    } else {
      key = typed.toLowerCase();
      if (!exists(kind as 'Service' | 'Category', key))
        throw fieldError(
          `${at}.targetKey`,
          `No ${kind.toLowerCase()} "${typed.slice(0, 80)}" in the catalog.`,
        );
      includeSubdomains = false;
    }
    const target = `${kind}:${key}:${includeSubdomains ? 1 : 0}`;
    const before = out.get(target);
    if (before && before.action !== r.action)
      throw fieldError(`${at}.action`, `${at} both blocks and allows ${key}.`);
    out.set(target, {
      targetKind: kind as PolicyTargetKind,
      targetKey: key,
      includeSubdomains,
      action: r.action,
    });
  });
  return canonicalRules([...out.values()]);
}

/** The rules in one fixed order, so the same set always has the same form. */
export function canonicalRules(rules: readonly PolicyRule[]): PolicyRule[] {
  const order = (r: PolicyRule): string =>
    `${POLICY_TARGET_KINDS.indexOf(r.targetKind)}\u0000${r.targetKey}\u0000${r.includeSubdomains ? 1 : 0}\u0000${r.action}`;
  return [...rules]
    .map((r) => ({
      targetKind: r.targetKind,
      targetKey: r.targetKey,
      includeSubdomains: r.includeSubdomains,
      action: r.action,
    }))
    .sort((a, b) => (order(a) < order(b) ? -1 : order(a) > order(b) ? 1 : 0));
}

/** SHA-256 (hex) of the canonical rule list: equal sets hash equal whatever order they came in. */
export function rulesHash(rules: readonly PolicyRule[]): string {
  return createHash('sha256')
    .update(JSON.stringify(canonicalRules(rules)))
    .digest('hex');
}

/** How a rule's target reads to people. */
export function targetText(
  rule: PolicyRule,
  names: (kind: 'Service' | 'Category', key: string) => string | undefined,
): string {
  switch (rule.targetKind) {
    case 'Service':
      return names('Service', rule.targetKey) ?? rule.targetKey;
    case 'Category':
      return `${names('Category', rule.targetKey) ?? rule.targetKey} (category)`;
    case 'Domain':
      return displayOf({ domain: rule.targetKey, includeSubdomains: rule.includeSubdomains });
    case 'GitHub':
      return `github.com/${rule.targetKey}`;
  }
}

export interface ParsedGitHubUrl {
  owner: string;
  repo: string | null;
}

/**
 * A GitHub address as pasted: "https://github.com/owner", "github.com/owner/repo.git",
 * "www.github.com/owner/repo/tree/main". Null for any other site; an error text for a GitHub
 * address that names no usable owner or repository.
 */
export function parseGitHubUrl(raw: string): ParsedGitHubUrl | null | string {
  const text = raw.trim();
  const m = /^(?:https?:\/\/)?(?:www\.)?github\.com(?::443)?(\/[^?#]*)?(?:[?#].*)?$/i.exec(text);
  if (!m) return null;
  const parts = (m[1] ?? '').split('/').filter((p) => p !== '');
  if (parts.length === 0) return 'Add the organization or account name after github.com/.';
  const owner = parts[0]!;
  let repo = parts[1] ?? null;
  if (repo !== null) repo = repo.replace(/\.git$/i, '');
  const key = repo ? `${owner}/${repo}` : owner;
  const checked = parseGitHubKey(key);
  if (!checked) return `"${key.slice(0, 80)}" is not a GitHub organization, account or repository.`;
  return checked;
}
