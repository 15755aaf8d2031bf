// Layout checks that run inside the page, the same in the browser and in the desktop host, so the
// host's older engine is judged by the same rules. They are plain script texts: a test runner's
// transformed functions do not always survive being sent into a page.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { OUTPUT_DIR } from './settings.ts';

/** The widths every layout check runs at (the window's height stays 900). */
export const LAYOUT_WIDTHS = [420, 900, 1024, 1440] as const;

export interface FrameReport {
  width: number;
  /** Top-bar controls that reach outside the window, by name. */
  outside: string[];
  /** How far the page or its scrolling area is wider than the window. */
  overflow: number;
  /** How far the page content scrolled in the check (0: it could not, so "stays" proves nothing). */
  scrolled: number;
  /** Where the top bar and the sidebar ended up after the scroll (0 = still at the top). */
  barTop: number;
  sideTop: number | null;
}

/**
 * Scrolls every scroller to its end, then reports what left the window. Restores the scroll after.
 */
export const FRAME_PROBE = `(async () => {
  const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  const bar = document.querySelector('header');
  if (!bar) throw new Error('no top bar on the page');
  const width = document.documentElement.clientWidth;
  const outside = [];
  for (const el of bar.querySelectorAll('button, input, h1, img, [role="img"], [data-tone], span[title]')) {
    const r = el.getBoundingClientRect();
    if (r.width === 0 || el.closest('.ov-visually-hidden')) continue;
    if (r.left < -0.5 || r.right > width + 0.5) {
      outside.push((el.getAttribute('aria-label') || el.textContent || el.tagName).trim() + ' [' +
        Math.round(r.left) + '..' + Math.round(r.right) + ']');
    }
  }
  const main = document.querySelector('main');
  const area = main ? main.parentElement : null;
  const overflow = Math.max(
    document.documentElement.scrollWidth - width,
    area ? area.scrollWidth - area.clientWidth : 0,
  );
  const scrollers = [document.scrollingElement, area].filter(Boolean);
  const before = scrollers.map((s) => s.scrollTop);
  for (const s of scrollers) s.scrollTop = 1e6;
  await frames();
  const scrolled = Math.max(...scrollers.map((s, i) => s.scrollTop - before[i]));
  const side = document.querySelector('aside');
  const report = {
    width,
    outside,
    overflow,
    scrolled,
    barTop: Math.round(bar.getBoundingClientRect().top),
    sideTop: side ? Math.round(side.getBoundingClientRect().top) : null,
  };
  scrollers.forEach((s, i) => (s.scrollTop = before[i]));
  await frames();
  return report;
})()`;

export interface TableReport {
  rows: number;
  /** Rows whose action buttons are not fully in view, by VM name. */
  hiddenActions: string[];
  /** VM and employee names that wrap onto a second line. */
  wrappedNames: string[];
}

export const VM_TABLE_PROBE = `(() => {
  const table = document.querySelector('table[aria-label="Virtual machines"]');
  if (!table) throw new Error('no virtual machines table');
  const box = table.parentElement.getBoundingClientRect();
  const width = document.documentElement.clientWidth;
  const hiddenActions = [];
  const wrappedNames = [];
  const lines = (el) => {
    const range = document.createRange();
    range.selectNodeContents(el);
    return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
  };
  const rows = [...table.querySelectorAll('tbody tr')].filter((tr) => tr.cells.length > 1);
  for (const tr of rows) {
    const vm = tr.cells[1];
    for (const button of tr.cells[tr.cells.length - 1].querySelectorAll('button')) {
      const r = button.getBoundingClientRect();
      const inside = r.width > 0 && r.left >= Math.max(box.left, 0) - 0.5 &&
        r.right <= Math.min(box.right, width) + 0.5;
      if (!inside) hiddenActions.push(vm.textContent + ': ' + button.textContent);
    }
    if (lines(vm) > 1) wrappedNames.push(vm.textContent);
    const employee = tr.cells[0].querySelector('div > div > div');
    if (employee && lines(employee) > 1) wrappedNames.push(employee.textContent);
  }
  return { rows: rows.length, hiddenActions, wrappedNames };
})()`;

/** Where the layout checks leave their screenshots for a person to look at (not committed). */
export function layoutShot(mode: string, name: string): string {
  mkdirSync(LAYOUT_SHOTS, { recursive: true });
  return join(LAYOUT_SHOTS, `${mode}-${name}.png`);
}

const LAYOUT_SHOTS = join(OUTPUT_DIR, 'layout');

/** The families of the typefaces the page has loaded (the console ships its own; none come from afar). */
export const LOADED_FONTS = `document.fonts.ready.then(() =>
  [...new Set([...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family.replace(/"/g, '')))].sort())`;

/** The pages the page-layout checks visit: address and top-bar title. */
export const LAYOUT_PAGES = [
  ['/settings', 'Settings'],
  ['/analytics', 'Analytics'],
  ['/security', 'Security Center'],
  ['/policies', 'Policies'],
  ['/admins', 'Administrators'],
  ['/employees', 'Employees'],
  ['/messages', 'Messages'],
  ['/recordings', 'Recordings'],
  ['/screenshots', 'Screenshots'],
  ['/tolvane', 'Tolvane'],
] as const;

/** The widths the page-layout checks run at. */
export const PAGE_WIDTHS = [420, 1024, 1440] as const;

export interface PageReport {
  width: number;
  /** How far the page or its scrolling area is wider than the window. */
  overflow: number;
  /** Controls of the page that reach outside the window (not counting those in a scrolling box). */
  outside: string[];
  /** Headings of the page (and the top bar's title) not fully across the window, or drawn at no size. */
  lostHeadings: string[];
  /** How many headings were looked at. */
  headings: number;
  /** The start of what the page says, for a report that has to tell what was on screen. */
  shows: string;
}

/** The page has drawn: its main area is there and nothing in it says it is still loading. */
export const PAGE_READY = `(() => {
  const main = document.querySelector('main');
  if (!main) return false;
  // The headings the probe counts: the section title in the top bar and one of the page's own, both
  // shown (the top bar settles its narrow layout after the page's first frames).
  const shown = (h) => !!h && !h.closest('[aria-hidden="true"], [inert], .ov-visually-hidden');
  return shown(document.querySelector('header h1')) && [...main.querySelectorAll('h1, h2')].some(shown) &&
    !main.querySelector('[aria-busy="true"]') && !/\\bLoading\\b/.test(main.innerText);
})()`;

/** A report with nothing out of place: no sideways scroll, every control across, every heading drawn. */
export const pageFits = (r: PageReport): boolean =>
  r.overflow === 0 && r.outside.length === 0 && r.lostHeadings.length === 0 && r.headings > 1;

/**
 * Probes the page until it fits or `ms` pass, and hands back the last report. A page still settling
 * (a list arriving, the top bar choosing its narrow layout) is judged by where it comes to rest; one
 * that stays wrong is reported as it stays.
 */
export async function restingPage(
  evaluate: (script: string) => Promise<unknown>,
  ms = 15_000,
): Promise<PageReport> {
  const end = Date.now() + ms;
  for (;;) {
    const report = (await evaluate(PAGE_PROBE)) as PageReport;
    if (pageFits(report) || Date.now() > end) return report;
    await new Promise((r) => setTimeout(r, 250));
  }
}

export const PAGE_PROBE = `(() => {
  const width = document.documentElement.clientWidth;
  const main = document.querySelector('main');
  if (!main) throw new Error('no main area on the page');
  const area = main.parentElement;
  const overflow = Math.max(document.documentElement.scrollWidth - width, area.scrollWidth - area.clientWidth);
  const label = (el) => ((el.getAttribute('aria-label') || el.textContent || el.tagName).trim().slice(0, 40));
  const unseen = (el) => {
    if (el.closest('[aria-hidden="true"], [inert], .ov-visually-hidden')) return true;
    const style = getComputedStyle(el);
    const r = el.getBoundingClientRect();
    return style.visibility === 'hidden' || r.width <= 1 || r.height <= 1;
  };
  // A control in a box that scrolls sideways is reached by scrolling that box, as tables are.
  const inScroller = (el) => {
    for (let p = el.parentElement; p && p !== area; p = p.parentElement) {
      const x = getComputedStyle(p).overflowX;
      if ((x === 'auto' || x === 'scroll') && p.scrollWidth > p.clientWidth) return true;
    }
    return false;
  };
  const across = (r) => r.left >= -0.5 && r.right <= width + 0.5;
  const outside = [];
  const controls = 'button, a[href], input:not([type="hidden"]), select, textarea, [role="tab"], [role="switch"], [role="combobox"]';
  // The page, and the Orvin AI panel beside it when it is open.
  const roots = [main, ...document.querySelectorAll('aside[aria-label="Orvin AI"]')];
  for (const el of roots.flatMap((root) => [...root.querySelectorAll(controls)])) {
    if (unseen(el) || inScroller(el)) continue;
    const r = el.getBoundingClientRect();
    if (!across(r)) outside.push(label(el) + ' [' + Math.round(r.left) + '..' + Math.round(r.right) + ']');
  }
  const lostHeadings = [];
  const headings = [document.querySelector('header h1'), ...roots.flatMap((root) => [...root.querySelectorAll('h1, h2')])].filter(
    (h) => h && !h.closest('[aria-hidden="true"], [inert], .ov-visually-hidden'),
  );
  for (const h of headings) {
    const r = h.getBoundingClientRect();
    if (r.width < 1 || r.height < 1 || !across(r)) lostHeadings.push(label(h));
  }
  const shows = (document.querySelector('header h1')?.textContent || '(no title)') + ' | ' +
    main.innerText.replace(/\\s+/g, ' ').trim().slice(0, 100);
  return { width, overflow, outside, lostHeadings, headings: headings.length, shows };
})()`;

/**
 * The cells of the named columns, and every button of the last one, that are not fully in view in the
 * rows on screen: outside the table's scrolling box or the window, or covered by something else (a
 * pinned column drawn over them). One line each: the row's first cell, the column, what went wrong.
 */
export const columnsProbe = (table: string, columns: readonly string[]): string => `(() => {
  const table = document.querySelector('table[aria-label=${JSON.stringify(table)}]');
  if (!table) throw new Error('no table ' + ${JSON.stringify(table)});
  const wanted = ${JSON.stringify(columns)};
  const heads = [...table.querySelectorAll('thead th')].map((th) => th.textContent.trim().toLowerCase());
  const box = table.parentElement.getBoundingClientRect();
  const width = document.documentElement.clientWidth;
  const height = document.documentElement.clientHeight;
  const problems = [];
  const seen = (el, what) => {
    const r = el.getBoundingClientRect();
    if (r.width < 1 || r.height < 1) return problems.push(what + ': not drawn');
    if (r.left < Math.max(box.left, 0) - 0.5 || r.right > Math.min(box.right, width) + 0.5)
      return problems.push(what + ': outside [' + Math.round(r.left) + '..' + Math.round(r.right) + ']');
    const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    if (top && !el.contains(top) && !top.contains(el)) problems.push(what + ': covered');
  };
  let rows = 0;
  for (const tr of table.querySelectorAll('tbody tr')) {
    if (tr.cells.length < 2) continue;
    const r = tr.getBoundingClientRect();
    if (r.top < 0 || r.bottom > height) continue;
    rows += 1;
    const name = tr.cells[0].textContent.trim().slice(0, 24) || tr.cells[1].textContent.trim().slice(0, 24);
    for (const column of wanted) {
      const index = heads.indexOf(column.toLowerCase());
      if (index < 0) { problems.push('no column ' + column); continue; }
      const cell = tr.cells[index];
      if (index === tr.cells.length - 1) {
        for (const b of cell.querySelectorAll('button')) seen(b, name + ' / ' + (b.getAttribute('aria-label') || b.textContent.trim()));
      } else {
        seen(cell.firstElementChild || cell, name + ' / ' + column);
      }
    }
  }
  if (rows === 0) problems.push('no row in view');
  return problems;
})()`;

/**
 * The open workstation drawer's tabs and panels: tabs the strip does not show in full, panels of other
 * tabs that still take room, and any gap between the strip and the open tab's panel.
 */
export const DRAWER_TABS_PROBE = `(() => {
  const drawer = [...document.querySelectorAll('[role="dialog"]')].find((d) => d.querySelector('[role="tablist"]'));
  if (!drawer) throw new Error('no drawer with tabs');
  const strip = drawer.querySelector('[role="tablist"]');
  const s = strip.getBoundingClientRect();
  const d = drawer.getBoundingClientRect();
  const problems = [];
  for (const tab of strip.querySelectorAll('[role="tab"]')) {
    const r = tab.getBoundingClientRect();
    if (r.width < 1 || r.left < Math.max(s.left, d.left) - 0.5 || r.right > Math.min(s.right, d.right) + 0.5 ||
        r.bottom > s.bottom + 0.5)
      problems.push('tab ' + tab.textContent.trim() + ' cut off [' + Math.round(r.left) + '..' + Math.round(r.right) + ']');
  }
  for (const panel of drawer.querySelectorAll('[role="tabpanel"]')) {
    const r = panel.getBoundingClientRect();
    if (panel.hidden && r.height > 0) problems.push('hidden panel ' + panel.id + ' takes ' + Math.round(r.height) + ' px');
    if (!panel.hidden && r.top - s.bottom > 1) problems.push('open panel starts ' + Math.round(r.top - s.bottom) + ' px below the tabs');
  }
  return problems;
})()`;

/**
 * Counter tiles found by their footnotes: the label, the number and the footnote each on a line of its
 * own, in that order, all inside the tile.
 */
export const tilesProbe = (footnotes: readonly string[]): string => `(() => {
  const problems = [];
  const leaves = [...document.querySelectorAll('main span')];
  for (const foot of ${JSON.stringify(footnotes)}) {
    const el = leaves.find((s) => s.textContent.trim() === foot);
    if (!el) { problems.push(foot + ': no tile'); continue; }
    const lines = [...el.parentElement.children];
    const tile = el.closest('section').getBoundingClientRect();
    const boxes = lines.map((l) => l.getBoundingClientRect());
    boxes.forEach((b, i) => {
      if (b.left < tile.left - 0.5 || b.right > tile.right + 0.5 || b.bottom > tile.bottom + 0.5)
        problems.push(foot + ': line ' + (i + 1) + ' leaves the tile');
      if (i > 0 && b.top < boxes[i - 1].bottom - 0.5) problems.push(foot + ': line ' + (i + 1) + ' runs into the one before');
    });
  }
  return problems;
})()`;

/**
 * How see-through the element found by `selector` is: its background's opacity, and whether it blurs
 * what is behind it. A panel over content must be opaque or blurred, so the page's text does not mix
 * with its own.
 */
export const seeThroughProbe = (selector: string): string => `(() => {
  const el = document.querySelector(${JSON.stringify(selector)});
  if (!el) throw new Error('nothing at ' + ${JSON.stringify(selector)});
  const style = getComputedStyle(el);
  const m = style.backgroundColor.match(/rgba?\\(([^)]+)\\)/);
  const parts = m ? m[1].split(',').map(Number) : [0, 0, 0, 0];
  const alpha = parts.length > 3 ? parts[3] : 1;
  const filter = style.backdropFilter || style.webkitBackdropFilter || 'none';
  return { alpha, blurred: filter !== 'none' && /blur/.test(filter) };
})()`;

/** A panel judged by `seeThroughProbe` that hides what is behind it. */
export const hidesBehind = (r: { alpha: number; blurred: boolean }): boolean => r.alpha >= 0.999 || r.blurred;
