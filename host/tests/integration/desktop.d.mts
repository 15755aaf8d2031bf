// Types of desktop.mjs for the end-to-end tests, which are TypeScript.
export interface DesktopUser {
  home: string;
  env: NodeJS.ProcessEnv;
  /** What the stand-in system browser was asked to open. */
  openedUrls: () => string[];
}

export interface PrivateDesktop {
  display: string;
  env: NodeJS.ProcessEnv;
  newUser: () => DesktopUser;
  stop: () => Promise<void>;
}

export function startDesktop(options?: { tray?: boolean; screen?: string }): Promise<PrivateDesktop>;
export function sleep(ms: number): Promise<void>;
export function waitUntil<T>(
  what: string,
  fn: () => Promise<T> | T,
  timeoutMs?: number,
  stepMs?: number,
): Promise<T>;

export interface X11 {
  /** Runs xdotool on this desktop; its standard output (empty when it failed). */
  xdotool: (...args: string[]) => Promise<string>;
}

export function x11(env: NodeJS.ProcessEnv): X11;
