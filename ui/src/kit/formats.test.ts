import { describe, expect, it } from 'vitest';
import { avatarPictureSource, byteSizeText, initialsText, pagerPageList } from './formats';

describe('byteSizeText', () => {
  it.each([
    [undefined, '0 B'],
    [null, '0 B'],
    [0, '0 B'],
    [-5, '0 B'],
    [NaN, '0 B'],
    [1, '1 B'],
    [512, '512 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [10_240, '10 KB'],
    [10_752, '11 KB'],
    [3_565_158, '3.4 MB'],
    [1024 ** 3 * 2.25, '2.3 GB'],
    [1024 ** 4 * 5000, '5000 TB'],
  ])('%s bytes is %s', (bytes, text) => {
    expect(byteSizeText(bytes)).toBe(text);
  });
});

describe('initialsText', () => {
  it.each([
    ['Jane Doe', 'JD'],
    ['ada byron king', 'AB'],
    ['  Cher  ', 'C'],
    ['Jane   Doe', 'JD'],
    ['', '?'],
    ['   ', '?'],
    [null, '?'],
    ['émile zola', 'ÉZ'],
  ])('%j gives %s', (name, text) => {
    expect(initialsText(name)).toBe(text);
  });
});

describe('avatarPictureSource', () => {
  it.each([
    ['data:image/jpeg;base64,/9j/4AAQ', 'data:image/jpeg;base64,/9j/4AAQ'],
    ['data:image/png;base64,iVBORw0KGgo=', 'data:image/png;base64,iVBORw0KGgo='],
    ['https://cdn.example.test/a.png', 'https://cdn.example.test/a.png'],
    ['/avatars/a.png', '/avatars/a.png'],
    ['data:image/svg+xml;base64,PHN2Zy8+', null],
    ['data:text/html;base64,PHA+', null],
    ['javascript:alert(1)', null],
    ['//elsewhere.test/a.png', null],
    ['not a url', null],
    ['', null],
    [null, null],
  ])('%s → %s', (url, source) => {
    expect(avatarPictureSource(url)).toBe(source);
  });
});

describe('pagerPageList', () => {
  it.each([
    [1, 1, [1]],
    [3, 7, [1, 2, 3, 4, 5, 6, 7]],
    [10, 20, [1, 'gap', 9, 10, 11, 'gap', 20]],
    [1, 20, [1, 2, 3, 4, 'gap', 20]],
    [2, 20, [1, 2, 3, 4, 'gap', 20]],
    [3, 20, [1, 2, 3, 4, 'gap', 20]],
    [4, 20, [1, 'gap', 3, 4, 5, 'gap', 20]],
    [19, 20, [1, 'gap', 17, 18, 19, 20]],
    [20, 20, [1, 'gap', 17, 18, 19, 20]],
    [5, 8, [1, 'gap', 4, 5, 6, 'gap', 8]],
    [6, 8, [1, 'gap', 5, 6, 7, 8]],
  ])('page %i of %i', (current, count, list) => {
    expect(pagerPageList(current, count)).toEqual(list);
  });
});
