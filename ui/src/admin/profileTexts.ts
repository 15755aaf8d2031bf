// How the account dialog words the own record, the browser and the two-factor state.

export const NOT_AVAILABLE = 'Not available';

const STATUS_WORDS: Readonly<Record<string, string>> = {
  Active: 'active',
  Disabled: 'disabled',
  Locked: 'locked',
};

export function statusWord(status: string | null | undefined): string {
  if (!status) return NOT_AVAILABLE;
  return Object.hasOwn(STATUS_WORDS, status) ? STATUS_WORDS[status]! : status;
}

function validDate(utc: string | null | undefined): Date | null {
  if (!utc) return null;
  const date = new Date(utc);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** Local date and time; "Never" when the administrator never signed in. */
export function lastLoginText(utc: string | null | undefined): string {
  if (utc === null) return 'Never';
  return validDate(utc)?.toLocaleString() ?? NOT_AVAILABLE;
}

export function localDateText(utc: string | null | undefined): string {
  return validDate(utc)?.toLocaleDateString() ?? NOT_AVAILABLE;
}

/** Time first, then the date, as the activity list shows them. */
export function activityTimeText(utc: string | null | undefined): string {
  const date = validDate(utc);
  return date ? `${date.toLocaleTimeString()} ${date.toLocaleDateString()}` : '';
}

// Order matters: Edge and Opera name Chrome too, Chrome names Safari.
const BROWSERS: readonly [string, RegExp][] = [
  ['Edge', /Edg(?:e|A|iOS)?\/(\d+)/],
  ['Opera', /(?:OPR|Opera)\/(\d+)/],
  ['Firefox', /Firefox\/(\d+)/],
  ['Chrome', /Chrome\/(\d+)/],
  ['Safari', /Version\/(\d+).*Safari\//],
];

/** The browser's name and major version from its user-agent text, or "Unknown". */
export function browserText(userAgent: string | null | undefined): string {
  const text = userAgent ?? '';
  for (const [name, pattern] of BROWSERS) {
    const match = pattern.exec(text);
    if (match) return `${name} ${match[1]}`;
  }
  if (/Safari\//.test(text)) return 'Safari';
  return 'Unknown';
}

export function recoveryCountText(remaining: number): string {
  return `${remaining} recovery code${remaining === 1 ? '' : 's'} left`;
}
