// Where an administrator lands when the section in the address is not theirs: the first allowed
// section that has a page. Sections still without one stay reachable from the sidebar, but landing
// someone on a "coming soon" panel would strand them on nothing.
import type { SectionId } from './sections';

export function landingSection(
  allowed: readonly SectionId[],
  hasPage: (id: SectionId) => boolean,
): SectionId | undefined {
  return allowed.find(hasPage) ?? allowed[0];
}
