import { describe, expect, it } from 'vitest';
import { CUSTOM, effectiveHours, initialDraft, isChanged, isValidHours, periodText } from './period';
import type { RetentionPolicy } from './types';

const policy = (over: Partial<RetentionPolicy>): RetentionPolicy => ({
  enabled: true,
  hours: 24,
  isDefault: false,
  updatedUtc: null,
  ...over,
});

describe('period text', () => {
  it.each([
    [1, '1 hour'],
    [30, '30 hours'],
    [48, '48 hours'],
    [72, '3 days'],
    [100, '100 hours'],
    [2160, '90 days'],
  ])('%i hours read "%s"', (hours, text) => expect(periodText(hours)).toBe(text));
});

describe('the editor draft', () => {
  it.each([
    ['a preset', 168, { choice: '168', amount: '', unit: 'hours' }],
    ['72 hours as custom days', 72, { choice: CUSTOM, amount: '3', unit: 'days' }],
    ['30 hours as custom hours', 30, { choice: CUSTOM, amount: '30', unit: 'hours' }],
  ])('opens %s', (_, hours, expected) => {
    const draft = initialDraft(policy({ hours }));
    expect(draft).toMatchObject(expected);
    expect(effectiveHours(draft)).toBe(hours);
  });

  it.each([
    ['0 hours', '0', 'hours', false],
    ['3,650 days', '3650', 'days', true],
    ['3,651 days', '3651', 'days', false],
    ['half an hour rounds to 1', '0.5', 'hours', true],
    ['nothing typed', '', 'hours', false],
    ['not a number', 'abc', 'days', false],
  ] as const)('custom %s is valid: %s', (_, amount, unit, valid) => {
    expect(isValidHours(effectiveHours({ choice: CUSTOM, amount, unit }))).toBe(valid);
  });

  it('counts a default policy as changed, so it can be saved as it is', () => {
    expect(isChanged(initialDraft(policy({ isDefault: true })), policy({ isDefault: true }))).toBe(true);
    expect(isChanged(initialDraft(policy({})), policy({}))).toBe(false);
    expect(isChanged({ ...initialDraft(policy({})), enabled: false }, policy({}))).toBe(true);
  });
});
