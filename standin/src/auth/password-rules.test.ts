import { describe, expect, it } from 'vitest';
import { administratorPasswordProblem } from './password-rules.ts';

describe('administrator password rules', () => {
  it.each([
    ['Abcdef1', 'The password must be at least 8 characters.'],
    ['abcdefg1', 'The password needs at least one uppercase letter.'],
    ['Abcdefgh', 'The password needs at least one number or symbol.'],
    ['Abcd efgh', 'The password needs at least one number or symbol.'],
    [`A1${'x'.repeat(255)}`, 'The password must be at most 256 characters.'],
    ['Abcdefg1', null],
    ['Abcdefg!', null],
    ['Ünïcödé-pass', null],
  ])('%s → %s', (password, problem) => {
    expect(administratorPasswordProblem(password)).toBe(problem);
  });
});
