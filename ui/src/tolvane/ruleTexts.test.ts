import { describe, expect, it } from 'vitest';
import { fileTypes, gitHubUrlError, mbText, mbToBytes, permissionSummary } from './dataTexts';
import { expiryText, groupListRules, importText, listScopeText } from './listTexts';
import { assignmentRequest, rulesHeading, rulesToSend } from './policyTexts';
import type { GitHubResource, ListRule, NamedPolicyDetail } from './types';

const rule = (domain: string, over: Partial<ListRule> = {}): ListRule => ({
  id: domain,
  domain,
  display: domain,
  enabled: true,
  source: 'Manual',
  scopeLevel: 0,
  ...over,
});

describe('list texts', () => {
  it.each([
    [{ added: 2, skipped: 1, invalid: [] }, 'Import: 2 added, 1 already present.'],
    [{ added: 0, skipped: 0, invalid: ['x', 'y'] }, 'Import: 0 added, 0 already present, 2 invalid — x; y.'],
    [
      { added: 1, skipped: 0, invalid: ['a', 'b', 'c', 'd', 'e'] },
      'Import: 1 added, 0 already present, 5 invalid — a; b; c ….',
    ],
  ])('import notice %#', (result, text) => {
    expect(importText(result)).toBe(text);
  });

  it.each([
    [{ scopeLevel: 0 as const, scopeLabel: 'x' }, 'Everyone'],
    [{ scopeLevel: 6 as const, scopeLabel: 'Jane · WS-1' }, 'Jane · WS-1'],
    [{ scopeLevel: 6 as const, scopeLabel: null }, 'One machine'],
    [{ scopeLevel: 4 as const }, 'One employee'],
  ])('scope text %#', (scope, text) => {
    expect(listScopeText(scope)).toBe(text);
  });

  it('marks an expiry that has passed, and none without one', () => {
    const now = Date.parse('2026-06-01T12:00:00Z');
    expect(expiryText('2026-06-01T11:59:00Z', now)).toMatchObject({
      expired: true,
      text: expect.stringMatching(/^Expired /),
    });
    expect(expiryText('2026-06-02T00:00:00Z', now)).toMatchObject({
      expired: false,
      text: expect.stringMatching(/^Until /),
    });
    expect(expiryText(null, now)).toBeNull();
  });

  it('groups by group name then domain, with the group-less block named by the kind', () => {
    const blocks = groupListRules(
      [
        rule('b.com', { group: 'VPN services' }),
        rule('z.com'),
        rule('a.com', { group: 'VPN services' }),
        rule('c.com'),
      ],
      'allow',
    );
    expect(blocks.map((b) => [b.name, b.rules.map((r) => r.domain)])).toEqual([
      ['Exceptions', ['c.com', 'z.com']],
      ['VPN services', ['a.com', 'b.com']],
    ]);
  });
});

describe('file-transfer sizes and types', () => {
  it.each([
    [1073741824, '1024'],
    [1572864, '1.5'],
    [524288, '0.5'],
    [1, '0'],
  ])('%i bytes show as %s MB', (bytes, text) => {
    expect(mbText(bytes)).toBe(text);
  });

  it.each([
    ['0.5', 524288],
    ['1024', 1073741824],
    ['0', 0],
    ['-1', 0],
    ['abc', 0],
    ['', 0],
    ['Infinity', 0],
  ])('%j MB is %i bytes', (text, bytes) => {
    expect(mbToBytes(text)).toBe(bytes);
  });

  it('strips leading dots, lower-cases and drops repeats and empties, so ".PDF" matches "pdf"', () => {
    expect(fileTypes('.PDF, pdf,\n Docx ,, ..png\r\n')).toEqual(['pdf', 'docx', 'png']);
    expect(fileTypes(' , ')).toEqual([]);
  });
});

describe('GitHub texts', () => {
  it.each([
    ['', /^Paste a GitHub organization/],
    ['   ', /^Paste a GitHub organization/],
    ['github.com', /^Add the organization or account name after https:\/\/github\.com\/ — e\.g\. /],
    ['HTTPS://WWW.GITHUB.COM/', /^Add the organization/],
  ])('%j is refused before sending', (url, message) => {
    expect(gitHubUrlError(url)).toMatch(message);
  });

  it('lets an address with an owner through', () => {
    expect(gitHubUrlError('https://github.com/acme')).toBeNull();
  });

  it('summarises permissions, auto-allow for organisations only', () => {
    const none = {
      allowBrowser: false,
      allowClone: false,
      allowFetch: false,
      allowPull: false,
      allowPush: false,
      allowCreateBranch: false,
      allowApi: false,
      allowActions: false,
      allowReleases: false,
      allowPackages: false,
    };
    const base = { id: '1', owner: 'acme', repo: null, scopeLevel: 0 as const, enabled: true, ...none };
    expect(permissionSummary({ ...base, autoAllowNewRepos: false } as GitHubResource)).toBe('—');
    expect(
      permissionSummary({
        ...base,
        allowBrowser: true,
        allowPush: true,
        autoAllowNewRepos: true,
      } as GitHubResource),
    ).toBe('Browser · Push · Auto-allow new repos');
    expect(
      permissionSummary({ ...base, repo: 'w', allowClone: true, autoAllowNewRepos: true } as GitHubResource),
    ).toBe('Clone');
  });
});

describe('named policy helpers', () => {
  const machines = [{ id: 'vm-1', vm: 'WS-1' }];
  const employees = [{ id: 'e-1', displayName: 'Jane Doe' }];
  it.each([
    [
      { level: 0, subjectId: '', text: '' },
      { scopeLevel: 0, label: 'Organization' },
    ],
    [{ level: 6, subjectId: '', text: '' }, null],
    [
      { level: 6, subjectId: 'vm-1', text: '' },
      { scopeLevel: 6, subjectId: 'vm-1', label: 'WS-1' },
    ],
    [
      { level: 6, subjectId: 'vm-gone', text: '' },
      { scopeLevel: 6, subjectId: 'vm-gone', label: 'VM' },
    ],
    [{ level: 4, subjectId: '', text: '' }, null],
    [
      { level: 4, subjectId: 'e-1', text: '' },
      { scopeLevel: 4, subjectId: 'e-1', label: 'Employee: Jane Doe' },
    ],
    [{ level: 1, subjectId: '', text: '   ' }, null],
    [
      { level: 1, subjectId: '', text: ' Finance ' },
      { scopeLevel: 1, subjectKey: 'Finance', label: 'Department: Finance' },
    ],
  ])('assignment %j', (choice, request) => {
    expect(assignmentRequest(choice, machines, employees)).toEqual(request);
  });

  it('sends only rules with a key, and heads the rules with version and short hash', () => {
    expect(
      rulesToSend([
        { targetKind: 'Domain', targetKey: '  ', includeSubdomains: false, action: 'Block' },
        { targetKind: 'Domain', targetKey: ' a.com ', includeSubdomains: false, action: 'Allow' },
      ]),
    ).toEqual([{ targetKind: 'Domain', targetKey: 'a.com', includeSubdomains: false, action: 'Allow' }]);
    const detail = {
      currentVersion: { versionNumber: 2, hash: '0123456789abcdef', rules: [] },
    } as unknown as NamedPolicyDetail;
    expect(rulesHeading(detail)).toBe('RULES · v2 · 0123456789');
    expect(rulesHeading({ ...detail, currentVersion: null })).toBe('RULES');
  });
});
