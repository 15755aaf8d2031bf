// Generated task screenshots: a small drawn "desktop" per reference, the same picture every time.

import { createHash } from 'node:crypto';
import { deflateSync } from 'node:zlib';

const WIDTH = 640;
const HEIGHT = 360;

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes: Uint8Array): number {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff]! ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type: string, data: Buffer): Buffer {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

type Rgb = [number, number, number];

function encodePng(pixels: Uint8Array): Buffer {
  // Each scanline is prefixed by its filter type (0 = none).
  const raw = Buffer.alloc((WIDTH * 3 + 1) * HEIGHT);
  for (let y = 0; y < HEIGHT; y++) {
    raw[y * (WIDTH * 3 + 1)] = 0;
    Buffer.from(pixels.buffer, pixels.byteOffset + y * WIDTH * 3, WIDTH * 3).copy(
      raw,
      y * (WIDTH * 3 + 1) + 1,
    );
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(WIDTH, 0);
  header.writeUInt32BE(HEIGHT, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // truecolour
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([
    signature,
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/** A PNG of a made-up application window whose colours and layout follow from `ref`. */
export function screenshotPng(ref: string): Buffer {
  const seed = createHash('sha256').update(ref).digest();
  const pixels = new Uint8Array(WIDTH * HEIGHT * 3);
  const fill = (x0: number, y0: number, w: number, h: number, [r, g, b]: Rgb): void => {
    for (let y = Math.max(0, y0); y < Math.min(HEIGHT, y0 + h); y++) {
      for (let x = Math.max(0, x0); x < Math.min(WIDTH, x0 + w); x++) {
        const i = (y * WIDTH + x) * 3;
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
      }
    }
  };
  const accent: Rgb = [(seed[0]! % 160) + 40, (seed[1]! % 160) + 40, (seed[2]! % 160) + 60];
  fill(0, 0, WIDTH, HEIGHT, [30 + (seed[3]! % 30), 34 + (seed[4]! % 30), 48 + (seed[5]! % 30)]);
  fill(40, 30, WIDTH - 80, HEIGHT - 80, [245, 246, 248]); // window
  fill(40, 30, WIDTH - 80, 26, accent); // title bar
  fill(40, 56, 120, HEIGHT - 106, [226, 229, 235]); // side pane
  for (let line = 0; line < 10; line++) {
    const width = 120 + (seed[6 + line]! % 280);
    fill(180, 76 + line * 20, width, 8, [150, 156, 168]);
  }
  fill(0, HEIGHT - 30, WIDTH, 30, [20, 22, 30]); // task bar
  fill(10, HEIGHT - 24, 18, 18, accent);
  return encodePng(pixels);
}

/**
 * The same picture with a text chunk before its end, so stored files of one picture still differ
 * byte for byte (and by digest) while decoding exactly as before.
 */
export function pngWithText(png: Buffer, keyword: string, text: string): Buffer {
  const iend = png.length - 12; // length, type, no data, CRC
  const data = Buffer.concat([Buffer.from(keyword, 'latin1'), Buffer.from([0]), Buffer.from(text, 'latin1')]);
  return Buffer.concat([png.subarray(0, iend), chunk('tEXt', data), png.subarray(iend)]);
}
