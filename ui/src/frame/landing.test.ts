import { describe, expect, it } from 'vitest';
import { landingSection } from './landing';
import type { SectionId } from './sections';

const READ_ONLY: SectionId[] = ['employees', 'recordings', 'screenshots', 'logs', 'analytics'];

describe('landingSection', () => {
  it.each([
    ['the first section with a page', READ_ONLY, ['logs', 'analytics'], 'logs'],
    ['the first allowed one when it has a page', READ_ONLY, ['employees', 'logs'], 'employees'],
    ['the first allowed one when none has a page', READ_ONLY, [], 'employees'],
    ['nothing without sections', [], ['logs'], undefined],
  ] as const)('gives %s', (_, allowed, withPage, expected) => {
    const pages = new Set<SectionId>(withPage);
    expect(landingSection(allowed, (id) => pages.has(id))).toBe(expected);
  });
});
