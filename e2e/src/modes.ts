// ORVALIS_E2E_MODES picks the modes of a run ("browser", "desktop"; both by default).
export function modes(): string[] {
  return (process.env.ORVALIS_E2E_MODES ?? 'browser,desktop')
    .split(',')
    .map((m) => m.trim())
    .filter(Boolean);
}

export function runsDesktopMode(): boolean {
  return modes().includes('desktop');
}
