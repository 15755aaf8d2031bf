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

/**
 * A window of its own per workstation, cut off from this one (no opener, no referrer). The desktop host
 * answers the same request with a top-level window of its own (and brings an open one for the machine
 * forward), so the console keeps running beside every stream.
 */
export function openStreamWindow(target: StreamTarget, win: Window = window): void {
  const url = streamWindowUrl(win.location.href, target);
  win.open(url, streamWindowName(target.id), 'noopener,noreferrer');
}
