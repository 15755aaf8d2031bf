// Text formats shared by many pages.
//   byteSizeText(3_565_158) === '3.4 MB'     initialsText('Ada Byron King') === 'AB'
//   pagerPageList(10, 20) === [1, 'gap', 9, 10, 11, 'gap', 20]
// (Workstation rows keep their own initials rule: see workstations/rows.ts.)

const BYTE_UNITS = ['B', 'KB', 'MB', 'GB', 'TB'] as const;

/** A byte count for people: "512 B", "1.5 KB", "11 KB". Missing, zero or negative is "0 B". */
export function byteSizeText(bytes: number | null | undefined): string {
  if (bytes === null || bytes === undefined || !Number.isFinite(bytes) || bytes <= 0) return '0 B';
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < BYTE_UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  const whole = value >= 10 || unit === 0;
  return `${whole ? Math.round(value) : value.toFixed(1)} ${BYTE_UNITS[unit]}`;
}

/** Up to two initials for a person's avatar; "?" when the name gives none. */
export function initialsText(name: string | null | undefined): string {
  const pieces = (name ?? '').trim().split(' ');
  // Array.from keeps a character outside the basic plane whole.
  const letters = pieces.map((p) => Array.from(p)[0] ?? '').join('');
  const result = Array.from(letters.toUpperCase()).slice(0, 2).join('');
  return result === '' ? '?' : result;
}

/**
 * The picture address an avatar may show: an image data URL of a raster type, an https or http
 * address, or a same-origin path. Anything else falls back to the initials.
 */
export function avatarPictureSource(url: string | null | undefined): string | null {
  if (typeof url !== 'string') return null;
  const text = url.trim();
  if (text === '') return null;
  if (/^data:image\/(png|jpeg|gif|webp);base64,[A-Za-z0-9+/]+={0,2}$/i.test(text)) return text;
  if (/^\/(?!\/)/.test(text)) return text;
  try {
    const parsed = new URL(text);
    return parsed.protocol === 'https:' || parsed.protocol === 'http:' ? text : null;
  } catch {
    return null;
  }
}

/** A page number, or a gap ("…") between two page numbers that are not neighbours. */
export type PagerItem = number | 'gap';

/** The page buttons of the pager for current page `current` of `count` pages. */
export function pagerPageList(current: number, count: number): PagerItem[] {
  let pages: number[];
  if (count <= 7) {
    pages = Array.from({ length: Math.max(0, count) }, (_, i) => i + 1);
  } else {
    const set = new Set<number>([1, count, current - 1, current, current + 1]);
    if (current <= 3) [2, 3, 4].forEach((p) => set.add(p));
    if (current >= count - 2) [count - 3, count - 2, count - 1].forEach((p) => set.add(p));
    pages = [...set].filter((p) => p >= 1 && p <= count).sort((a, b) => a - b);
  }
  const items: PagerItem[] = [];
  pages.forEach((page, i) => {
    const previous = pages[i - 1];
    if (previous !== undefined && page - previous > 1) items.push('gap');
    items.push(page);
  });
  return items;
}
