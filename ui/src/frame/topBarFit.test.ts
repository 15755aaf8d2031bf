import { describe, expect, it } from 'vitest';
import { topBarFit } from './topBarFit';

describe('topBarFit', () => {
  it.each([
    [0, 'full'],
    [Number.NaN, 'full'],
    [1200, 'full'],
    [920, 'full'],
    [919, 'compact'],
    [784, 'compact'],
    [600, 'compact'],
    [599, 'tight'],
    [420, 'tight'],
  ] as const)('a bar %d px wide is %s', (width, fit) => {
    expect(topBarFit(width)).toBe(fit);
  });
});
