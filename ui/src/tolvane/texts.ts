// The notices and small texts of the catalog pages, kept apart so their wording is checked once.
import type { BulkRuleResult, CatalogRule, RuleAction, SeedResult } from './types';

const plural = (n: number, word: string): string => `${word}${n === 1 ? '' : 's'}`;

/** "Block selected" / "Allow selected" result: "3 services allowed; 1 failed." */
export function bulkResultText(result: BulkRuleResult, action: RuleAction): string {
  const done = action === 'Block' ? 'blocked' : 'allowed';
  const failed = result.errors.length > 0 ? `; ${result.errors.length} failed` : '';
  return `${result.applied} ${plural(result.applied, 'service')} ${done}${failed}.`;
}

/** "for Jane Doe" for one machine's employee, "for everyone" for the organisation. */
export function forWhom(employee: string | null): string {
  return employee === null ? 'for everyone' : `for ${employee}`;
}

export function stateWord(blocked: boolean): string {
  return blocked ? 'BLOCKED' : 'ALLOWED';
}

export function serviceFlippedText(name: string, blocked: boolean, employee: string | null): string {
  return `${name} is now ${stateWord(blocked)} ${forWhom(employee)}.`;
}

export function categoryFlippedText(
  name: string,
  serviceCount: number,
  blocked: boolean,
  employee: string | null,
): string {
  return `${name} (${serviceCount} services) is now ${stateWord(blocked)} ${forWhom(employee)}.`;
}

export function seedText(result: SeedResult): string {
  if (result.categoriesAdded === 0 && result.servicesAdded === 0)
    return 'The catalog is already loaded — nothing added.';
  return `Catalog loaded: ${result.categoriesAdded} categories, ${result.servicesAdded} services added.`;
}

/** "BLOCK for everyone (reason)", "ALLOW for Jane · WS-01", "… for one machine". */
export function ruleText(rule: CatalogRule): string {
  const whom = rule.scopeLevel === 0 ? 'everyone' : rule.scopeLabel ? rule.scopeLabel : 'one machine';
  const reason = rule.reason ? ` (${rule.reason})` : '';
  return `${rule.action === 'Block' ? 'BLOCK' : 'ALLOW'} for ${whom}${reason}`;
}

/** The rule at exactly the viewed scope: the machine's own, or the organisation's when viewing everyone. */
export function ruleAtViewedScope(rules: readonly CatalogRule[], vmId: string): CatalogRule | undefined {
  return vmId
    ? rules.find((r) => r.scopeLevel === 6 && r.scopeSubjectId === vmId)
    : rules.find((r) => r.scopeLevel === 0);
}

/** "a.com · b.com · c.com +2" */
export function domainsPreview(domains: readonly string[]): string {
  const shown = domains.slice(0, 3).join(' · ');
  return domains.length > 3 ? `${shown} +${domains.length - 3}` : shown;
}

/** Domains typed into the add form: split at commas and line breaks, trimmed, empties dropped. */
export function splitDomains(text: string): string[] {
  return text
    .split(/[,\r\n]+/)
    .map((d) => d.trim())
    .filter((d) => d !== '');
}
