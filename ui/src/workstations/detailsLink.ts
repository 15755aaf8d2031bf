// A link into one machine's drawer on the Virtual Machines page, from anywhere in the console (the
// dashboard, the notifications). The request rides on the address (`/vms?details=<id>&tab=<tab>`), so
// the page takes it whether it opens with it or is already open; once taken the address keeps its path.

const EVENT = 'orvalis:workstation-details';

export interface DetailsRequest {
  id: string;
  /** The drawer tab to open on, when not its first. */
  tab: string | null;
}

/** The address that opens a machine's drawer. */
export function detailsPath(id: string, tab?: string): string {
  const query = new URLSearchParams({ details: id });
  if (tab) query.set('tab', tab);
  return `/vms?${query.toString()}`;
}

/**
 * Puts the request on the current address (the caller has just gone to the Virtual Machines section)
 * and tells a page that is already open.
 */
export function requestDetails(id: string, tab?: string): void {
  window.history.replaceState(window.history.state, '', detailsPath(id, tab));
  window.dispatchEvent(new Event(EVENT));
}

/** The request on the address, if any; the address is left as it is. */
export function peekDetailsRequest(): DetailsRequest | null {
  const query = new URLSearchParams(window.location.search);
  const id = query.get('details');
  return id ? { id, tab: query.get('tab') } : null;
}

/** Takes the request off the address, so going back or reloading does not open the drawer again. */
export function clearDetailsRequest(): void {
  if (window.location.search) window.history.replaceState(window.history.state, '', window.location.pathname);
}

/** Calls `onRequest` for every request made while a page listens. */
export function onDetailsRequest(onRequest: (request: DetailsRequest) => void): () => void {
  const listener = (): void => {
    const request = peekDetailsRequest();
    clearDetailsRequest();
    if (request) onRequest(request);
  };
  window.addEventListener(EVENT, listener);
  return () => window.removeEventListener(EVENT, listener);
}
