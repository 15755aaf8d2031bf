import { describe, expect, it } from 'vitest';
import { breakDurationText } from './duration';

describe('breakDurationText', () => {
  it.each([
    [0, 'under 1 min'],
    [59, 'under 1 min'],
    [59.9, 'under 1 min'],
    [60, '1 min'],
    [89, '1 min'],
    [90, '2 min'],
    [150, '3 min'],
    [3569, '59 min'],
    [3570, '1 h'],
    [3900, '1 h 5 min'],
    [7200, '2 h'],
    [7229, '2 h'],
    [7230, '2 h 1 min'],
  ])('%s seconds read "%s"', (seconds, text) => {
    expect(breakDurationText(seconds)).toBe(text);
  });
});
