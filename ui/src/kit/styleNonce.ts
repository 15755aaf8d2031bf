// The served page carries a per-load nonce on its one inline style; the content policy admits only
// styles with that nonce. Libraries that inject <style> elements at run time (the dialogs' scroll
// lock) read the nonce through get-nonce, so hand it over once at start.
import { setNonce } from 'get-nonce';

const PLACEHOLDER = '__ORVALIS_STYLE_NONCE__';

/** Reads the page's style nonce; undefined when the page was not served with one (dev server). */
export function pageStyleNonce(doc: Document = document): string | undefined {
  const el = doc.querySelector<HTMLStyleElement>('style[nonce]');
  // Browsers hide the attribute after parsing; the property keeps the value.
  const nonce = el?.nonce || el?.getAttribute('nonce') || '';
  return nonce && nonce !== PLACEHOLDER ? nonce : undefined;
}

export function shareStyleNonce(doc: Document = document): void {
  const nonce = pageStyleNonce(doc);
  if (nonce) setNonce(nonce);
}
