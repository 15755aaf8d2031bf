// Opening the stream window for one workstation: the same console, started with `view=stream`.

export interface StreamTarget {
  id: string;
  vm: string;
  employee: string;
}

/** The current address without its query (the fragment stays), carrying the stream parameters. */
export function streamWindowUrl(current: string, target: StreamTarget): string {
  const url = new URL(current);
  url.search = '';
  url.searchParams.set('view', 'stream');
  url.searchParams.set('vmId', target.id);
  url.searchParams.set('vmName', target.vm);
  url.searchParams.set('employee', target.employee);
  return url.toString();
}

export function streamWindowName(id: string): string {
  return `kendrow-stream-${id}`;
}

/** True inside the desktop host, whose bridge object is injected into the page. */
export function insideDesktopShell(win: Window = window): boolean {
  return (
    typeof (win as Window & { orvalisHost?: unknown }).orvalisHost === 'object' &&
    (win as Window & { orvalisHost?: unknown }).orvalisHost !== null
  );
}

/**
 * The host has one window, so the stream replaces the console there; a browser gets a separate
 * window per workstation, cut off from this one (no opener, no referrer).
 */
export function openStreamWindow(target: StreamTarget, win: Window = window): void {
  const url = streamWindowUrl(win.location.href, target);
  if (insideDesktopShell(win)) {
    win.location.assign(url);
    return;
  }
  win.open(url, streamWindowName(target.id), 'noopener,noreferrer');
}
