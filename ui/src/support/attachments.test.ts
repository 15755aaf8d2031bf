import { describe, expect, it } from 'vitest';
import { attachmentSizeText, attachmentView } from './attachments';

const bytes = (...parts: (number[] | string)[]): Uint8Array =>
  new Uint8Array(parts.flatMap((p) => (typeof p === 'string' ? Array.from(p, (c) => c.charCodeAt(0)) : p)));

const PNG = bytes([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]);
const JPEG = bytes([0xff, 0xd8, 0xff, 0xe0, 0, 16, 0, 0, 0, 0, 0, 0]);
const GIF = bytes('GIF89a', [1, 0, 1, 0, 0, 0]);
const WEBP = bytes('RIFF', [0x24, 0, 0, 0], 'WEBP');
const HTML = bytes('<html><script');
const SVG = bytes('<svg xmlns="h');

describe('attachment kind', () => {
  it.each([
    ['a PNG', 'image/png', PNG, 'image'],
    ['a JPEG with parameters and capitals', 'IMAGE/JPEG; q=1', JPEG, 'image'],
    ['a GIF', 'image/gif', GIF, 'image'],
    ['a WebP', 'image/webp', WEBP, 'image'],
    ['a raster picture not fetched yet', 'image/png', null, 'loadingImage'],
    ['an SVG, whatever its bytes', 'image/svg+xml', SVG, 'tile'],
    ['an SVG before fetching', 'image/svg+xml', null, 'tile'],
    ['HTML labelled as a PNG', 'image/png', HTML, 'tile'],
    ['a PNG labelled as a JPEG', 'image/jpeg', PNG, 'tile'],
    ['an icon type', 'image/x-icon', null, 'tile'],
    ['a PDF', 'application/pdf', null, 'tile'],
    ['no type', null, null, 'tile'],
    ['a truncated PNG', 'image/png', PNG.slice(0, 4), 'tile'],
  ])('%s is shown as %s', (_name, type, head, expected) => {
    expect(attachmentView(type, head)).toBe(expected);
  });

  it.each([
    [null, ''],
    [0, ''],
    [512, '512 B'],
    [3_565_158, '3.4 MB'],
  ])('size %j reads %j', (size, text) => {
    expect(attachmentSizeText(size)).toBe(text);
  });
});
