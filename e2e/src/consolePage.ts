// The console's screens as a user finds them: by role and accessible name.
import type { Locator, Page, WebSocket } from 'playwright-core';

export const MARKER_KEY = 'kendrow.hadSession';

export function signInForm(page: Page): {
  email: Locator;
  password: Locator;
  code: Locator;
  submit: Locator;
  verify: Locator;
} {
  return {
    email: page.getByLabel('Email address'),
    password: page.getByLabel('Password', { exact: true }),
    code: page.getByLabel('Authenticator code'),
    submit: page.getByRole('button', { name: 'Sign In', exact: true }),
    verify: page.getByRole('button', { name: 'Verify', exact: true }),
  };
}

/** Fills the sign-in form and submits it; waits for nothing. */
export async function submitSignIn(page: Page, email: string, password: string): Promise<void> {
  const form = signInForm(page);
  await form.email.fill(email);
  await form.password.fill(password);
  await form.submit.click();
}

/** The section title in the top bar. */
export function sectionTitle(page: Page, label: string): Locator {
  return page.getByRole('banner').getByRole('heading', { name: label, exact: true });
}

/**
 * Chooses an employee in the column of the Recordings and Screenshots pages. The column draws only the
 * rows in view, so it is scrolled down until the employee's row is drawn.
 */
export async function chooseMediaEmployee(page: Page, name: string): Promise<void> {
  const option = page.getByRole('option', { name: new RegExp(name) }).first();
  const scroller = page.getByRole('listbox', { name: 'Employees' }).locator('..');
  await scroller.waitFor({ timeout: 30_000 });
  for (let top = 0; (await option.count()) === 0; top += 300) {
    const past = await scroller.evaluate((el, t) => {
      el.scrollTop = t;
      return t > el.scrollHeight;
    }, top);
    if (past) break;
    await option.waitFor({ timeout: 1000 }).catch(() => undefined);
  }
  await option.click();
}

export function welcomePanel(page: Page): Locator {
  return page.getByRole('heading', { name: 'Welcome back', exact: true });
}

export async function hadSessionMarker(page: Page): Promise<string | null> {
  return page.evaluate((key) => window.localStorage.getItem(key), MARKER_KEY);
}

/** The estate health pill: the top bar's text that ends the estate summary. */
export function healthPill(page: Page, text: string | RegExp): Locator {
  return page.getByRole('banner').getByText(text);
}

/**
 * Resolves once the page holds a monitor-hub socket whose handshake the service has answered and that is
 * still open a moment later (a socket cut before its handshake ends the start, not a reconnect).
 * Call it before the page opens the hub.
 */
export function hubLive(page: Page): () => Promise<void> {
  const live = new Set<WebSocket>();
  page.on('websocket', (ws) => {
    if (!ws.url().includes('/hubs/monitor')) return;
    ws.on('framereceived', (frame) => {
      if (String(frame.payload).startsWith('{}')) live.add(ws);
    });
    ws.on('close', () => live.delete(ws));
  });
  return async () => {
    const deadline = Date.now() + 20_000;
    for (;;) {
      if (live.size > 0) {
        await page.waitForTimeout(300);
        if (live.size > 0) return;
      }
      if (Date.now() > deadline) throw new Error('the monitor hub never became live');
      await page.waitForTimeout(100);
    }
  };
}

/** Signs out through the profile menu at the foot of the sidebar. */
export async function signOutFromMenu(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Profile menu' }).click();
  await page.getByRole('menuitem', { name: 'Sign Out' }).click();
}
