import { existsSync, readFileSync } from 'node:fs';
import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { initTheme, resolveTheme, toggleTheme, useTheme } from './theme';

function preferDark(dark: boolean): void {
  vi.stubGlobal('matchMedia', (query: string) => ({
    matches: dark && query === '(prefers-color-scheme: dark)',
  }));
}

afterEach(() => {
  vi.unstubAllGlobals();
  document.documentElement.removeAttribute('data-theme');
  document.documentElement.classList.remove('dark');
});

describe('theme resolution', () => {
  it.each([
    ['dark', false, 'dark'],
    ['light', true, 'light'],
    [null, true, 'dark'],
    [null, false, 'light'],
    ['purple', true, 'dark'],
    ['Dark', false, 'light'],
  ] as const)('stored %s, system dark %s: %s', (stored, prefersDark, expected) => {
    expect(resolveTheme(stored, prefersDark)).toBe(expected);
  });

  it('applies the system preference on first start and stores it', () => {
    preferDark(true);
    expect(initTheme()).toBe('dark');
    const root = document.documentElement;
    expect(root.getAttribute('data-theme')).toBe('dark');
    expect(root.classList.contains('dark')).toBe(true);
    expect(localStorage.getItem('kw-theme')).toBe('dark');
  });

  it('toggles to the other theme, applies and stores it', () => {
    localStorage.setItem('kw-theme', 'light');
    preferDark(true);
    initTheme();
    const { result } = renderHook(() => useTheme());
    expect(result.current[0]).toBe('light');
    act(() => {
      expect(toggleTheme()).toBe('dark');
    });
    expect(result.current[0]).toBe('dark');
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    expect(localStorage.getItem('kw-theme')).toBe('dark');
  });

  it('still applies when storage fails', () => {
    preferDark(false);
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('denied');
    });
    try {
      expect(initTheme()).toBe('light');
      expect(toggleTheme()).toBe('dark');
      expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    } finally {
      vi.restoreAllMocks();
    }
  });
});

describe('the boot script', () => {
  // public/theme-boot.js paints before the modules load; it must resolve exactly as theme.ts.
  const file = ['public/theme-boot.js', 'ui/public/theme-boot.js'].find((f) => existsSync(f));
  const boot = new Function(readFileSync(file ?? 'public/theme-boot.js', 'utf8'));

  it.each([
    ['dark', false],
    ['light', true],
    [null, true],
    [null, false],
    ['bogus', true],
  ] as const)('stored %s, system dark %s', (stored, prefersDark) => {
    if (stored !== null) localStorage.setItem('kw-theme', stored);
    preferDark(prefersDark);
    boot();
    const expected = resolveTheme(stored, prefersDark);
    const root = document.documentElement;
    expect(root.getAttribute('data-theme')).toBe(expected);
    expect(root.classList.contains('dark')).toBe(expected === 'dark');
    expect(localStorage.getItem('kw-theme')).toBe(expected);
  });
});
