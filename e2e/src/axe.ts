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
  if (!(await page.evaluate(AXE_LOADED))) {
    // A context that keeps the policy refuses the script element; the engine then goes in by DevTools.
    await page.addScriptTag({ content: AXE_SOURCE }).catch(() => undefined);
  }
  return violationsBy((script) => page.evaluate(script), selector);
}

const AXE_LOADED = 'typeof window.axe === "object"';

/**
 * The same check through a bare evaluate of script text, for an engine driven by another client (the
 * desktop host's, over DevTools): there the engine always goes in by DevTools.
 */
export async function violationsBy(
  evaluate: (script: string) => Promise<unknown>,
  selector: string,
): Promise<string[]> {
  if (!(await evaluate(AXE_LOADED))) await evaluate(AXE_SOURCE);
  return (await evaluate(`window.axe.run(${JSON.stringify(selector)}).then((result) =>
    result.violations
      .filter((v) => v.impact === 'critical' || v.impact === 'serious')
      .map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', ')))`)) as string[];
}

/**
 * Applies a theme as the console's toggle does, without going through a control a dialog may cover.
 */
export async function applyTheme(page: Page, theme: 'dark' | 'light'): Promise<void> {
  await page.evaluate(themeScript(theme));
}

/** The script behind `applyTheme`, for engines driven by another client. */
export function themeScript(theme: 'dark' | 'light'): string {
  return `(() => {
    document.documentElement.setAttribute('data-theme', ${JSON.stringify(theme)});
    document.documentElement.classList.toggle('dark', ${JSON.stringify(theme === 'dark')});
    // Jump every colour change to its end: contrast is judged on the theme, not on a frame of the change.
    for (const change of document.getAnimations()) if (change instanceof CSSTransition) change.finish();
  })()`;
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
