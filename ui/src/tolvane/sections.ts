// The Tolvane section's map: its tabs, the sections under them with the data permission each needs,
// which of them this administrator sees, and the remembered position (`tolvane.nav`: "tab|section").

export type TabId = 'overview' | 'access' | 'data' | 'governance';

export type SectionId =
  | 'services'
  | 'categories'
  | 'denylist'
  | 'allowlist'
  | 'google-workspace'
  | 'file-transfer'
  | 'github'
  | 'policies'
  | 'activity'
  | 'settings';

export interface TolvaneSectionEntry {
  id: SectionId;
  tab: Exclude<TabId, 'overview'>;
  label: string;
  blurb: string;
  needs: 'TolvaneView' | 'TolvaneViewLogs';
}

export const TABS: readonly { id: TabId; label: string }[] = [
  { id: 'overview', label: 'Overview' },
  { id: 'access', label: 'Access' },
  { id: 'data', label: 'Data' },
  { id: 'governance', label: 'Governance' },
];

export const SECTIONS: readonly TolvaneSectionEntry[] = [
  {
    id: 'services',
    tab: 'access',
    label: 'Websites & Apps',
    blurb: 'Block or allow known services',
    needs: 'TolvaneView',
  },
  {
    id: 'categories',
    tab: 'access',
    label: 'Categories',
    blurb: 'Decide a whole category at once',
    needs: 'TolvaneView',
  },
  {
    id: 'denylist',
    tab: 'access',
    label: 'Denylist',
    blurb: 'Domains the estate must not reach',
    needs: 'TolvaneView',
  },
  {
    id: 'allowlist',
    tab: 'access',
    label: 'Allowlist',
    blurb: 'Exceptions to the denylist',
    needs: 'TolvaneView',
  },
  {
    id: 'google-workspace',
    tab: 'data',
    label: 'Google Workspace',
    blurb: 'Gmail, Drive and the rest',
    needs: 'TolvaneView',
  },
  {
    id: 'file-transfer',
    tab: 'data',
    label: 'File Transfer & DLP',
    blurb: 'File types, size and sharing',
    needs: 'TolvaneView',
  },
  {
    id: 'github',
    tab: 'data',
    label: 'GitHub Access Control',
    blurb: 'Approved organizations and mode',
    needs: 'TolvaneView',
  },
  {
    id: 'policies',
    tab: 'governance',
    label: 'Policies',
    blurb: 'Named policies and assignments',
    needs: 'TolvaneView',
  },
  {
    id: 'activity',
    tab: 'governance',
    label: 'Activity',
    blurb: 'What was blocked, flagged, allowed',
    needs: 'TolvaneViewLogs',
  },
  {
    id: 'settings',
    tab: 'governance',
    label: 'Settings',
    blurb: 'Module, severity and retention',
    needs: 'TolvaneViewLogs',
  },
];

export const NAV_KEY = 'tolvane.nav';
export const OLD_SECTION_KEY = 'tolvane.section';

export interface Position {
  tab: TabId;
  section: SectionId | null;
}

const isTab = (v: string): v is TabId => TABS.some((t) => t.id === v);
const sectionById = (v: string): TolvaneSectionEntry | undefined => SECTIONS.find((s) => s.id === v);

/** Where to start from the two stored values (null when absent or unreadable). */
export function parsePosition(nav: string | null, oldSection: string | null): Position {
  if (nav !== null) {
    const bar = nav.indexOf('|');
    const tab = bar < 0 ? nav : nav.slice(0, bar);
    if (isTab(tab)) {
      const entry = bar < 0 ? undefined : sectionById(nav.slice(bar + 1));
      // A section id from another tab is not this tab's section.
      return { tab, section: entry && entry.tab === tab ? entry.id : null };
    }
  }
  const entry = oldSection === null ? undefined : sectionById(oldSection);
  if (entry) return { tab: entry.tab, section: entry.id };
  return { tab: 'overview', section: null };
}

export function positionValue(p: Position): string {
  return `${p.tab}|${p.section ?? ''}`;
}

/** What the administrator may see; while the permissions load, everything counts as visible. */
export interface Visibility {
  sections: readonly TolvaneSectionEntry[];
  tabs: readonly TabId[];
}

/** The visible sections and tabs: Overview needs TolvaneView, another tab at least one visible section. */
export function visibility(has: (permission: string) => boolean, loaded: boolean): Visibility {
  const sections = SECTIONS.filter((s) => !loaded || has(s.needs));
  const tabs = TABS.map((t) => t.id).filter((id) =>
    id === 'overview' ? !loaded || has('TolvaneView') : sections.some((s) => s.tab === id),
  );
  return { sections, tabs };
}

/** The position to show: the remembered tab when visible, else the first visible tab; a hidden section closes. */
export function correctedPosition(p: Position, v: Visibility): Position | null {
  if (v.tabs.length === 0) return null;
  const tab = v.tabs.includes(p.tab) ? p.tab : v.tabs[0]!;
  const section =
    tab === p.tab && p.section !== null && v.sections.some((s) => s.id === p.section) ? p.section : null;
  return { tab, section };
}
