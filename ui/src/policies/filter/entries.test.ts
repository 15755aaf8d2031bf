import { describe, expect, it } from 'vitest';
import {
  DESKTOP_EMAIL_APPS,
  appendMissing,
  lineEntries,
  lineOrCommaEntries,
  sameEntrySet,
  uncoveredHostsMissing,
} from './entries';
import { loginProblem, normaliseLogin } from './githubLogin';

describe('list entries', () => {
  it('the global panel splits at lines, the per-machine one at commas too', () => {
    const text = ' a.com \n\n b.com, c.com \r\n';
    expect(lineEntries(text)).toEqual(['a.com', 'b.com, c.com']);
    expect(lineOrCommaEntries(text)).toEqual(['a.com', 'b.com', 'c.com']);
  });

  it.each([
    [['b.com', 'A.com'], ['a.com', 'B.COM', 'a.com'], true],
    [['a.com'], ['a.com', 'b.com'], false],
    [[], [], true],
  ])('global comparison ignores order, case and repeats: %j vs %j', (a, b, same) => {
    expect(sameEntrySet(a, b)).toBe(same);
  });

  it('appends only the desktop e-mail apps the list lacks, keeping what is there', () => {
    const out = appendMissing(['Outlook.EXE', 'regedit', ' thunderbird '], DESKTOP_EMAIL_APPS);
    expect(out.slice(0, 3)).toEqual(['Outlook.EXE', 'regedit', ' thunderbird ']);
    expect(out.slice(3)).toEqual(DESKTOP_EMAIL_APPS.filter((a) => a !== 'outlook' && a !== 'thunderbird'));
    expect(appendMissing(out, DESKTOP_EMAIL_APPS)).toEqual(out);
  });

  it('finds the uncovered GitHub hosts in neither website list', () => {
    expect(uncoveredHostsMissing([], [])).toEqual(['github.dev', 'gist.github.com']);
    expect(uncoveredHostsMissing([' GitHub.dev '], [])).toEqual(['gist.github.com']);
    expect(uncoveredHostsMissing(['github.dev'], ['gist.github.com'])).toEqual([]);
  });
});

describe('GitHub user names', () => {
  it.each([
    ['@OctoCat/', 'octocat'],
    ['  HTTPS://GitHub.com/Mona-Lisa//', 'mona-lisa'],
    ['github.com/x1', 'x1'],
    ['@@double', '@double'],
  ])('%j is reduced to %j', (typed, name) => {
    expect(normaliseLogin(typed)).toBe(name);
  });

  it.each([
    ['', 'Type a GitHub username.'],
    ['me@example.com', 'That looks like an email address. Use the GitHub username (e.g. octocat).'],
    [
      'a'.repeat(40),
      'Not a valid GitHub username: letters, numbers and single hyphens, up to 39 characters.',
    ],
    [
      'two--hyphens',
      'Not a valid GitHub username: letters, numbers and single hyphens, up to 39 characters.',
    ],
    ['-lead', 'Not a valid GitHub username: letters, numbers and single hyphens, up to 39 characters.'],
    ['trail-', 'Not a valid GitHub username: letters, numbers and single hyphens, up to 39 characters.'],
    ['under_score', 'Not a valid GitHub username: letters, numbers and single hyphens, up to 39 characters.'],
    ['octocat', 'octocat is already approved.'],
    ['a'.repeat(39), null],
    ['mona-lisa-2', null],
  ])('%j → %j', (name, problem) => {
    expect(loginProblem(name, ['octocat'])).toBe(problem);
  });
});
