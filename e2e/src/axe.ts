// Accessibility checks with axe-core inside the page under test. The engine goes in as a script
// element (the browser's own injection) in contexts made with `bypassCsp` (see src/browser.ts): the
// console's content policy stays as shipped and is set aside for that test context only. Elsewhere it
// goes in through the DevTools protocol, which the policy does not govern.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import type { Locator, Page } from 'playwright-core';

const AXE_SOURCE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

/** Critical and serious violations inside `selector`, one line each ("rule: target, target"). */
export async function seriousViolations(page: Page, selector: string): Promise<string[]> {
  const loaded = (): Promise<unknown> => page.evaluate('typeof window.axe === "object"');
  if (!(await loaded())) {
    // A context that keeps the policy refuses the script element; the engine then goes in by DevTools.
    await page.addScriptTag({ content: AXE_SOURCE }).catch(() => undefined);
    if (!(await loaded())) await page.evaluate(AXE_SOURCE);
  }
  return page.evaluate(async (context) => {
    interface AxeResult {
      violations: { id: string; impact?: string | null; nodes: { target: unknown[] }[] }[];
    }
    const axe = (window as unknown as { axe: { run: (c: string) => Promise<AxeResult> } }).axe;
    const result = await axe.run(context);
    return result.violations
      .filter((v) => v.impact === 'critical' || v.impact === 'serious')
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }, selector);
}

/**
 * Applies a theme as the console's toggle does, without going through a control a dialog may cover.
 */
export async function applyTheme(page: Page, theme: 'dark' | 'light'): Promise<void> {
  await page.evaluate((t) => {
    document.documentElement.setAttribute('data-theme', t);
    document.documentElement.classList.toggle('dark', t === 'dark');
    // Jump every colour change to its end: contrast is judged on the theme, not on a frame of the change.
    for (const change of document.getAnimations()) if (change instanceof CSSTransition) change.finish();
  }, theme);
}

/** Waits for the finite animations inside `target` (a dialog popping in) to end; spinners run on. */
export async function settled(target: Locator): Promise<void> {
  await target.evaluate((element) =>
    Promise.all(
      element
        .getAnimations({ subtree: true })
        .filter((a) => a.effect?.getTiming().iterations !== Infinity)
        .map((a) =>
          Promise.race([a.finished.catch(() => undefined), new Promise((r) => setTimeout(r, 3000))]),
        ),
    ),
  );
}
