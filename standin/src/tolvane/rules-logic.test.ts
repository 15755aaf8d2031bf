import { describe, expect, it } from 'vitest';
import {
  canonicalRules,
  parseGitHubUrl,
  rulesHash,
  validateRules,
  type PolicyRule,
} from './policies-logic.ts';
import { displayOf, parseDomain, parseImport, reopens, reopensAny } from './lists-logic.ts';

describe('typed domains', () => {
  it.each([
    ['Example.COM', 'example.com', false],
    ['*.ngrok.io', 'ngrok.io', true],
    ['.wetransfer.com', 'wetransfer.com', true],
    ['https://files.example.com:8443/a/b?c', 'files.example.com', false],
    ['example.com.', 'example.com', false],
  ])('%s reads as %s (subdomains %s)', (raw, domain, includeSubdomains) => {
    expect(parseDomain(raw)).toEqual({ domain, includeSubdomains });
  });

  it.each(['', 'localhost', 'not a domain', '*.', 'a..b.com', '-x.com', 'x.c'])('%j is refused', (raw) => {
    expect(parseDomain(raw)).toBeNull();
  });
});

describe('which deny rules an allow reopens', () => {
  const d = (text: string): ReturnType<typeof parseDomain> & object => parseDomain(text)!;
  it.each([
    ['app.ngrok.io', '*.ngrok.io', true],
    ['ngrok.io', '*.ngrok.io', true],
    ['app.ngrok.io', 'ngrok.io', false],
    ['*.example.com', 'files.example.com', true],
    ['files.example.com', 'example.com', false],
    ['notngrok.io', '*.ngrok.io', false],
    ['*.ngrok.io', 'x.y.ngrok.io', true],
    ['*.grok.io', 'ngrok.io', false],
  ])('allow %s over deny %s: %s', (allow, deny, expected) => {
    expect(reopens(d(allow), d(deny))).toBe(expected);
    expect(reopensAny([d(deny)])(d(allow))).toBe(expected);
  });

  it('answers from one index of many rules as checking each rule would', () => {
    const denies = ['*.ngrok.io', 'files.example.com', 'a.b.c.org', '*.tunnel.dev', 'x.io'].map(d);
    const index = reopensAny(denies);
    for (const allow of [
      'ngrok.io',
      'y.ngrok.io',
      '*.example.com',
      'example.com',
      '*.c.org',
      'b.c.org',
      '*.x.io',
      'x.io',
      'z.tunnel.dev',
      'tunnel.dev',
    ].map(d))
      expect(index(allow), displayOf(allow)).toBe(denies.some((deny) => reopens(allow, deny)));
  });
});

describe('import parsing', () => {
  it('skips blanks and comments, reads reasons, reports invalid lines as typed', () => {
    const parsed = parseImport(
      [
        '# partners',
        '',
        'partner.example.com',
        '*.cdn.example.net, media for the site',
        '  bad entry  ',
        'x',
        '\r',
      ].join('\n'),
    );
    expect(parsed.entries).toEqual([
      { domain: { domain: 'partner.example.com', includeSubdomains: false }, reason: null },
      { domain: { domain: 'cdn.example.net', includeSubdomains: true }, reason: 'media for the site' },
    ]);
    expect(parsed.invalid).toEqual(['bad entry', 'x']);
  });
});

describe('policy rule sets', () => {
  const exists = (kind: 'Service' | 'Category', key: string): boolean =>
    (kind === 'Service' && key === 'dropbox') || (kind === 'Category' && key === 'file-sharing');
  const a: PolicyRule = {
    targetKind: 'Category',
    targetKey: 'file-sharing',
    includeSubdomains: false,
    action: 'Block',
  };
  const b: PolicyRule = {
    targetKind: 'Domain',
    targetKey: 'ngrok.io',
    includeSubdomains: true,
    action: 'Block',
  };

  it('hashes the same set the same in any order, and a changed set differently', () => {
    expect(rulesHash([a, b])).toBe(rulesHash([b, a]));
    expect(rulesHash([a, b])).toMatch(/^[0-9a-f]{64}$/);
    expect(rulesHash([a])).not.toBe(rulesHash([a, b]));
    expect(rulesHash([{ ...b, action: 'Allow' }])).not.toBe(rulesHash([b]));
    expect(canonicalRules([b, a])).toEqual([a, b]);
  });

  it('normalises keys, merges repeats and names the field at fault', () => {
    expect(
      validateRules(
        [
          { targetKind: 'Domain', targetKey: '*.NGROK.io', action: 'Block' },
          { targetKind: 'Category', targetKey: 'file-sharing', action: 'Block', includeSubdomains: false },
          { targetKind: 'Category', targetKey: 'File-Sharing', action: 'Block' },
          { targetKind: 'GitHub', targetKey: 'Acme/Widgets', action: 'Allow' },
        ],
        exists,
      ),
    ).toEqual([
      a,
      b,
      { targetKind: 'GitHub', targetKey: 'acme/widgets', includeSubdomains: false, action: 'Allow' },
    ]);
    const field = (rules: unknown): string | null => {
      try {
        validateRules(rules, exists);
        return null;
      } catch (e) {
        return (e as { field: string }).field;
      }
    };
    expect(field([{ targetKind: 'Url', targetKey: 'x', action: 'Block' }])).toBe('rules[0].targetKind');
    expect(field([a, { targetKind: 'Service', targetKey: 'nope', action: 'Block' }])).toBe(
      'rules[1].targetKey',
    );
    expect(field([{ targetKind: 'Domain', targetKey: 'not a domain', action: 'Block' }])).toBe(
      'rules[0].targetKey',
    );
    expect(field([a, { ...a, action: 'Allow' }])).toBe('rules[1].action');
    expect(field([{ ...a, action: 'Deny' }])).toBe('rules[0].action');
    expect(field('x')).toBe('rules');
  });
});

describe('GitHub addresses', () => {
  it.each([
    ['https://github.com/acme', { owner: 'acme', repo: null }],
    ['github.com/acme/widgets.git', { owner: 'acme', repo: 'widgets' }],
    ['HTTPS://WWW.GitHub.com/Acme/widgets/tree/main', { owner: 'Acme', repo: 'widgets' }],
    ['https://gitlab.com/acme', null],
    ['https://github.com.evil.example/acme', null],
  ])('%s', (raw, expected) => {
    expect(parseGitHubUrl(raw)).toEqual(expected);
  });

  it('refuses the site alone and names that are not GitHub names', () => {
    expect(parseGitHubUrl('https://github.com/')).toMatch(/organization or account name/);
    expect(parseGitHubUrl('github.com/-bad-/x')).toMatch(/is not a GitHub/);
  });
});
