import { describe, expect, it } from 'vitest';
import {
  checkDomainLists,
  editDistance,
  entryHost,
  hasMalformed,
  lookalikeOf,
  malformedReason,
} from './domains';

describe('website entry checks', () => {
  it.each([
    // accepted
    ['', null],
    ['*', null],
    ['example.com', null],
    ['HTTPS://News.Example.COM/path?q=1', null],
    ['.example.com', null],
    ['xn--bcher-kva.de', null],
    // malformed
    ['exa mple.com', 'contains a space — one domain per line'],
    ['ftp:/example.com', 'looks like a mistyped address — use just the domain'],
    ['htps://example.com', 'looks like a mistyped address — use just the domain'],
    ['https://', 'no domain in it'],
    ['localhost', 'missing the ending, e.g. .com'],
    ['bücher.de', 'not a valid domain'],
    ['раураl.com', 'not a valid domain'],
    ['*.example.com', 'not a valid domain'],
    ['-example.com', 'not a valid domain'],
    ['example.com-', 'not a valid domain'],
    ['example.com.', 'not a valid domain'],
    ['under_score.com', 'not a valid domain'],
  ])('%j → %j', (entry, reason) => {
    expect(malformedReason(entry)).toBe(reason);
  });

  it.each([
    ['https://Example.COM/a/b', 'example.com'],
    ['Custom+scheme.1://host.example:8080/x', 'host.example'],
    ['.sub.example.com', 'sub.example.com'],
    // The real host follows the last "@": the user part must not stand in for it.
    ['http://user:pass@evil.example/', 'evil.example'],
    ['a@b@evil.example:443', 'evil.example'],
    ['example.com:8443', 'example.com'],
  ])('%j is checked as the host %j', (entry, host) => {
    expect(entryHost(entry)).toBe(host);
  });

  it('a user part that is itself a domain does not hide a malformed host', () => {
    expect(malformedReason('http://example.com@localhost/')).toBe('missing the ending, e.g. .com');
  });
});

describe('lookalike warnings', () => {
  it.each([
    // one edit from a site of 8 characters or fewer
    ['ebey.com', 'ebay.com'],
    ['ebay.com', null],
    ['ebaay.co', null],
    // two edits from a longer site, but not three
    ['yautube.cam', 'youtube.com'],
    ['yautubx.cam', null],
    ['facebook.com', null],
    ['example.com', null],
  ])('%j → %j', (host, site) => {
    expect(lookalikeOf(host)).toBe(site);
  });

  it('counts edits as Levenshtein does', () => {
    expect(editDistance('kitten', 'sitting')).toBe(3);
    expect(editDistance('', 'abc')).toBe(3);
    expect(editDistance('yautubx.cam', 'youtube.com')).toBe(3);
  });

  it('the closest site wins, the earlier one on a tie', () => {
    // Two edits from both tiktok.com and twitter.com: the earlier in the list wins.
    expect(editDistance('twittok.com', 'tiktok.com')).toBe(2);
    expect(editDistance('twittok.com', 'twitter.com')).toBe(2);
    expect(lookalikeOf('twittok.com')).toBe('tiktok.com');
    // One edit from twitter.com beats two from tiktok.com.
    expect(lookalikeOf('twitterk.com')).toBe('twitter.com');
  });
});

describe('checking both website lists together', () => {
  const check = (blocked: string[], allowed: string[]) =>
    checkDomainLists([
      { label: 'Blocked websites', entries: blocked },
      { label: 'Allowed exceptions', entries: allowed },
    ]);

  it('gives each list its findings, with repeats within and across the lists', () => {
    const [blocked, allowed] = check(
      ['https://Ebey.com/', 'reddit.com', 'REDDIT.com', 'localhost'],
      ['reddit.com', 'docs.example.com'],
    );
    expect(blocked).toEqual([
      { entry: 'https://Ebey.com/', message: 'did you mean ebay.com?', kind: 'lookalike' },
      { entry: 'REDDIT.com', message: 'listed twice', kind: 'duplicate' },
      { entry: 'localhost', message: 'missing the ending, e.g. .com', kind: 'malformed' },
    ]);
    expect(allowed).toEqual([
      { entry: 'reddit.com', message: 'also under Blocked websites', kind: 'duplicate' },
    ]);
    expect(hasMalformed([blocked!, allowed!])).toBe(true);
  });

  it('warnings alone do not count as malformed', () => {
    expect(hasMalformed(check(['ebey.com', 'ebey.com', '*'], ['ebey.com']))).toBe(false);
  });
});
