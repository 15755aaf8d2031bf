// The employee portal as an employee finds it.
import type { Page } from 'playwright-core';

/** Signs in on the portal's own form; waits for nothing. */
export async function portalSignIn(page: Page, email: string, password: string): Promise<void> {
  await page.getByLabel('Email', { exact: true }).fill(email);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByRole('button', { name: 'Sign In', exact: true }).click();
}

export function portalSignInPanel(page: Page): ReturnType<Page['getByText']> {
  return page.getByText('Sign in to your workspace');
}
