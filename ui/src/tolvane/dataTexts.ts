// The rules and wording of the Data tab's pages: Google Workspace rows, file-transfer sizes and types,
// GitHub resources and their permissions.
import type { GitHubPermissionSet, GitHubResource } from './types';

/** The Google Workspace services the console shows, in order, with their caption. */
export const GOOGLE_SERVICES: readonly { key: string; label: string; caption: string }[] = [
  { key: 'Gmail', label: 'Gmail', caption: 'mail.google.com' },
  { key: 'Drive', label: 'Drive', caption: 'drive.google.com and its content/sharing hosts' },
  { key: 'Docs', label: 'Docs', caption: 'docs.google.com — shared with Sheets & Slides' },
  { key: 'Sheets', label: 'Sheets', caption: 'docs.google.com — shared with Docs & Slides' },
  { key: 'Slides', label: 'Slides', caption: 'docs.google.com — shared with Docs & Sheets' },
  { key: 'Photos', label: 'Photos', caption: 'photos.google.com' },
  { key: 'Chat', label: 'Chat', caption: 'chat.google.com' },
  { key: 'Meet', label: 'Meet', caption: 'meet.google.com' },
  { key: 'Calendar', label: 'Calendar', caption: 'calendar.google.com' },
];

export const DEFAULT_MAX_BYTES = 1073741824;
export const DEFAULT_EXTENSIONS: readonly string[] = [
  'pdf',
  'doc',
  'docx',
  'jpg',
  'jpeg',
  'png',
  'webp',
  'xlsx',
  'pptx',
  'csv',
  'txt',
  'rtf',
];
export const SIZE_ERROR = 'The size cap must be a number greater than zero.';

export const SHARING_GROUPS: readonly string[] = [
  'File-transfer services',
  'Consumer cloud storage',
  'Data-drop / temporary-file / anonymous-share services',
  'Google file-sharing surfaces',
];

/** Bytes as MB with at most two decimals, trailing zeros dropped: 1572864 → "1.5". */
export function mbText(bytes: number): string {
  const text = (bytes / 1048576).toFixed(2).replace(/0+$/, '').replace(/\.$/, '');
  return text === '' ? '0' : text;
}

/** A typed MB value in whole bytes; 0 when it is not a number above 0. */
export function mbToBytes(text: string): number {
  const mb = Number(text.trim() === '' ? NaN : text);
  return Number.isFinite(mb) && mb > 0 ? Math.round(mb * 1048576) : 0;
}

/**
 * Typed file types as the filter matches them: split at commas and line breaks, leading dots gone,
 * lower-cased, empties and repeats dropped (".PDF" and "pdf" are one type).
 */
export function fileTypes(text: string): string[] {
  const out: string[] = [];
  for (const piece of text.split(/[,\r\n]+/)) {
    const ext = piece.trim().replace(/^\.+/, '').trim().toLowerCase();
    if (ext && !out.includes(ext)) out.push(ext);
  }
  return out;
}

export const GITHUB_SITE = 'https://github.com';
export const GITHUB_EXAMPLE = 'https://github.com/your-company';
const SITE_ONLY = /^(?:https?:\/\/)?(?:www\.)?github\.com\/?$/i;

/** The field error of a GitHub URL the service should not even see, or null. */
export function gitHubUrlError(url: string): string | null {
  const text = url.trim();
  if (!text) return `Paste a GitHub organization, repository or account URL — e.g. ${GITHUB_EXAMPLE}`;
  if (SITE_ONLY.test(text))
    return `Add the organization or account name after ${GITHUB_SITE}/ — e.g. ${GITHUB_EXAMPLE}`;
  return null;
}

export function resourceDisplay(r: Pick<GitHubResource, 'owner' | 'repo'>): string {
  return `github.com/${r.owner}${r.repo ? `/${r.repo}` : ''}`;
}

export const PERMISSION_LABELS: readonly [Exclude<keyof GitHubPermissionSet, 'autoAllowNewRepos'>, string][] =
  [
    ['browser', 'Browser'],
    ['clone', 'Clone'],
    ['fetch', 'Fetch'],
    ['pull', 'Pull'],
    ['push', 'Push'],
    ['createBranch', 'Create branch'],
    ['api', 'API'],
    ['actions', 'Actions'],
    ['releases', 'Releases'],
    ['packages', 'Packages'],
  ];

export function permissionSetOf(r: GitHubResource): GitHubPermissionSet {
  return {
    browser: r.allowBrowser,
    clone: r.allowClone,
    fetch: r.allowFetch,
    pull: r.allowPull,
    push: r.allowPush,
    createBranch: r.allowCreateBranch,
    api: r.allowApi,
    actions: r.allowActions,
    releases: r.allowReleases,
    packages: r.allowPackages,
    autoAllowNewRepos: r.autoAllowNewRepos,
  };
}

/** "Browser · Clone · Pull", with "Auto-allow new repos" for organisations that have it; "—" for none. */
export function permissionSummary(r: GitHubResource): string {
  const set = permissionSetOf(r);
  const labels = PERMISSION_LABELS.filter(([key]) => set[key]).map(([, label]) => label);
  if (r.repo === null && set.autoAllowNewRepos) labels.push('Auto-allow new repos');
  return labels.length > 0 ? labels.join(' · ') : '—';
}
