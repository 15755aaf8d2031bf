import { describe, expect, it } from 'vitest';
import { getNonce } from 'get-nonce';
import { pageStyleNonce, shareStyleNonce } from './styleNonce';

function pageWith(nonce: string | null): Document {
  const doc = document.implementation.createHTMLDocument('t');
  const style = doc.createElement('style');
  if (nonce !== null) style.setAttribute('nonce', nonce);
  doc.head.appendChild(style);
  return doc;
}

describe('style nonce hand-over', () => {
  it.each([
    ['a served nonce', 'q8Zs0fK3', 'q8Zs0fK3'],
    ['the unfilled placeholder of the dev server', '__ORVALIS_STYLE_NONCE__', undefined],
    ['no nonce attribute', null, undefined],
  ])('reads %s', (_name, attr, expected) => {
    expect(pageStyleNonce(pageWith(attr))).toBe(expected);
  });

  it('gives the served nonce to libraries that inject styles', () => {
    shareStyleNonce(pageWith('n0nce-value'));
    expect(getNonce()).toBe('n0nce-value');
  });
});
