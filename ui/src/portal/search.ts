// The workspace's tabs and the search palette's entries.

export type TabId = 'overview' | 'activity' | 'messages' | 'schedule' | 'consent' | 'profile';
export type FocusField = 'composer' | 'currentPassword' | 'name';

export const TABS: readonly { id: TabId; label: string }[] = [
  { id: 'overview', label: 'Overview' },
  { id: 'activity', label: 'My Activity' },
  { id: 'messages', label: 'Messages' },
  { id: 'schedule', label: 'Schedule' },
  { id: 'consent', label: 'Consent & Privacy' },
  { id: 'profile', label: 'Profile' },
];

export interface SearchEntry {
  label: string;
  hint: string;
  tab: TabId;
  focus: FocusField | null;
  keywords: string;
}

export const SEARCH_ENTRIES: readonly SearchEntry[] = [
  ...TABS.map((t) => ({ label: t.label, hint: 'Page', tab: t.id, focus: null, keywords: t.label })),
  {
    label: 'Take a break',
    hint: 'Schedule',
    tab: 'schedule',
    focus: null,
    keywords: 'break pause rest timer',
  },
  {
    label: 'Work calendar',
    hint: 'Schedule',
    tab: 'schedule',
    focus: null,
    keywords: 'calendar days worked month',
  },
  {
    label: 'Top applications',
    hint: 'My Activity',
    tab: 'activity',
    focus: null,
    keywords: 'apps applications productivity time tracked',
  },
  {
    label: 'Message an administrator',
    hint: 'Messages',
    tab: 'messages',
    focus: 'composer',
    keywords: 'chat support help admin file emoji',
  },
  {
    label: 'Withdraw or grant consent',
    hint: 'Consent & Privacy',
    tab: 'consent',
    focus: null,
    keywords: 'privacy audio microphone remote control consent',
  },
  {
    label: 'Change password',
    hint: 'Profile',
    tab: 'profile',
    focus: 'currentPassword',
    keywords: 'password security',
  },
  { label: 'Upload photo', hint: 'Profile', tab: 'profile', focus: null, keywords: 'avatar photo picture' },
  {
    label: 'Edit name, job title or phone',
    hint: 'Profile',
    tab: 'profile',
    focus: 'name',
    keywords: 'name job title phone profile',
  },
];

/** The first six entries for an empty query, else up to eight matches in table order. */
export function searchMatches(query: string): SearchEntry[] {
  const q = query.trim().toLowerCase();
  if (q === '') return SEARCH_ENTRIES.slice(0, 6);
  return SEARCH_ENTRIES.filter((e) => `${e.label} ${e.hint} ${e.keywords}`.toLowerCase().includes(q)).slice(
    0,
    8,
  );
}

export function tabLabel(id: TabId): string {
  return TABS.find((t) => t.id === id)!.label;
}
