// The colour theme: "dark" or "light", stored under `kw-theme`. `ui/public/theme-boot.js`
// applies it before the first paint with the same rule; keep the two in step.
//
//   const [theme, toggle] = useTheme();   // toggle applies and stores the other theme

import { useSyncExternalStore } from 'react';

export type Theme = 'dark' | 'light';

export const THEME_STORAGE_KEY = 'kw-theme';

/** The stored theme when it is valid, else the system preference. */
export function resolveTheme(stored: string | null, prefersDark: boolean): Theme {
  if (stored === 'dark' || stored === 'light') return stored;
  return prefersDark ? 'dark' : 'light';
}

function readStored(): string | null {
  try {
    return localStorage.getItem(THEME_STORAGE_KEY);
  } catch {
    return null;
  }
}

function store(theme: Theme): void {
  try {
    localStorage.setItem(THEME_STORAGE_KEY, theme);
  } catch {
    /* storage unavailable: the theme holds for this page only */
  }
}

function systemPrefersDark(): boolean {
  return typeof window.matchMedia === 'function'
    ? window.matchMedia('(prefers-color-scheme: dark)').matches
    : false;
}

export function applyTheme(theme: Theme, root: HTMLElement = document.documentElement): void {
  root.setAttribute('data-theme', theme);
  root.classList.toggle('dark', theme === 'dark');
}

const listeners = new Set<() => void>();

/** The theme on the document now (as the boot script or a toggle left it). */
export function currentTheme(): Theme {
  const applied = document.documentElement.getAttribute('data-theme');
  return applied === 'dark' || applied === 'light'
    ? applied
    : resolveTheme(readStored(), systemPrefersDark());
}

/** Resolves, applies and stores the theme; the first start thus fixes the system preference. */
export function initTheme(): Theme {
  const theme = resolveTheme(readStored(), systemPrefersDark());
  applyTheme(theme);
  store(theme);
  return theme;
}

export function setTheme(theme: Theme): void {
  applyTheme(theme);
  store(theme);
  for (const listener of listeners) listener();
}

/** Applies and stores the other theme; yields the new one. */
export function toggleTheme(): Theme {
  const next: Theme = currentTheme() === 'dark' ? 'light' : 'dark';
  setTheme(next);
  return next;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useTheme(): [Theme, () => Theme] {
  const theme = useSyncExternalStore(subscribe, currentTheme, () => 'light' as Theme);
  return [theme, toggleTheme];
}
