import { describe, expect, it } from 'vitest';
import {
  bulkResultText,
  categoryFlippedText,
  domainsPreview,
  ruleAtViewedScope,
  ruleText,
  seedText,
  serviceFlippedText,
  splitDomains,
} from './texts';
import type { CatalogRule } from './types';

describe('catalog texts', () => {
  it.each<[number, number, 'Block' | 'Allow', string]>([
    [1, 0, 'Block', '1 service blocked.'],
    [3, 0, 'Allow', '3 services allowed.'],
    [0, 2, 'Block', '0 services blocked; 2 failed.'],
    [2, 1, 'Allow', '2 services allowed; 1 failed.'],
  ])('bulk: %i applied, %i errors, %s', (applied, errors, action, text) => {
    const list = Array.from({ length: errors }, (_, i) => ({ key: `k${i}`, message: 'x' }));
    expect(bulkResultText({ applied, errors: list }, action)).toBe(text);
  });

  it('state notices name the employee of the viewed machine or everyone', () => {
    expect(serviceFlippedText('Dropbox', true, 'Jane Doe')).toBe('Dropbox is now BLOCKED for Jane Doe.');
    expect(serviceFlippedText('Dropbox', false, null)).toBe('Dropbox is now ALLOWED for everyone.');
    expect(categoryFlippedText('Gaming', 2, true, null)).toBe(
      'Gaming (2 services) is now BLOCKED for everyone.',
    );
  });

  it('seeding says what was added, or that nothing was', () => {
    expect(seedText({ categoriesAdded: 10, servicesAdded: 30 })).toBe(
      'Catalog loaded: 10 categories, 30 services added.',
    );
    expect(seedText({ categoriesAdded: 0, servicesAdded: 0 })).toBe(
      'The catalog is already loaded — nothing added.',
    );
  });

  const org: CatalogRule = { id: 'o', action: 'Block', scopeLevel: 0, reason: 'Data stays in' };
  const mine: CatalogRule = {
    id: 'm',
    action: 'Allow',
    scopeLevel: 6,
    scopeSubjectId: 'vm1',
    scopeLabel: 'Jane · WS-1',
  };
  const unlabelled: CatalogRule = { id: 'u', action: 'Allow', scopeLevel: 6, scopeSubjectId: 'vm2' };

  it('rules read as action, whom and reason', () => {
    expect([org, mine, unlabelled].map(ruleText).join('; ')).toBe(
      'BLOCK for everyone (Data stays in); ALLOW for Jane · WS-1; ALLOW for one machine',
    );
  });

  it('only a rule at exactly the viewed scope can be cleared', () => {
    expect(ruleAtViewedScope([org, mine], '')).toBe(org);
    expect(ruleAtViewedScope([org, mine], 'vm1')).toBe(mine);
    // Viewing another machine, the organisation's rule is not offered.
    expect(ruleAtViewedScope([org, mine], 'vm2')).toBeUndefined();
  });

  it('previews three domains and counts the rest; splits typed domains', () => {
    expect(domainsPreview(['a.com', 'b.com', 'c.com', 'd.com', 'e.com'])).toBe('a.com · b.com · c.com +2');
    expect(domainsPreview(['a.com', 'b.com'])).toBe('a.com · b.com');
    expect(splitDomains(' a.com,b.com\n\n c.com ,\r\n')).toEqual(['a.com', 'b.com', 'c.com']);
  });
});
