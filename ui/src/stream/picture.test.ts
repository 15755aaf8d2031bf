import { describe, expect, it } from 'vitest';
import { CLOCK_CELLS, cellBrightness, decodeClock, latencyFrom } from './clock';
import { pictureRect, pointerToPicture, type FitMode, type Rect } from './pointer';
import { sourceResolutionText } from './sourceResolution';

const displays = [
  { id: 'd1', displayIndex: 0, friendlyName: 'Main', width: 1920, height: 1080 },
  { id: 'd2', displayIndex: 1, friendlyName: 'Side', width: 1280, height: 1024 },
];

describe('source resolution', () => {
  it.each<[string, string | null, typeof displays | null, string | null, string]>([
    ['capital X with blanks', '2560 X 1440', displays, null, '2560×1440'],
    ['multiplication sign', '1920×1080', null, null, '1920×1080'],
    ['missing: the first display', null, displays, null, '1920×1080'],
    ['unreadable: the selected display', '4k', displays, 'd2', '1280×1024'],
    ['decimal numbers do not read', '1920.5x1080', displays, 'd2', '1280×1024'],
    ['a display without size', '', [{ ...displays[0]!, width: 0 }], null, '—'],
    ['nothing at all', undefined as unknown as null, null, null, '—'],
  ])('%s', (_name, text, list, selected, expected) => {
    expect(sourceResolutionText(text, list, selected)).toBe(expected);
  });
});

describe('pointer to picture', () => {
  const box: Rect = { left: 100, top: 50, width: 1000, height: 500 };
  it.each<[string, FitMode, number, number, number, number, { x: number; y: number }]>([
    // 1920×1080 fitted into 1000×500: 888.9×500, side bars of 55.6 px.
    ['fit: centre', 'fit', 1920, 1080, 600, 300, { x: 0.5, y: 0.5 }],
    [
      'fit: left edge of the picture, past the side bar',
      'fit',
      1920,
      1080,
      100 + 55.5556,
      50,
      { x: 0, y: 0 },
    ],
    ['fit: in the side bar clamps to 0', 'fit', 1920, 1080, 120, 300, { x: 0, y: 0.5 }],
    ['fit: right bar clamps to 1', 'fit', 1920, 1080, 1090, 550, { x: 1, y: 1 }],
    // A tall stream gets bars top and bottom instead: 400×800 into 1000×500 is 250×500.
    ['fit: pillar-box', 'fit', 400, 800, 600 + 62.5, 300, { x: 0.75, y: 0.5 }],
    // Native 1:1: a 2000×1000 picture centred in the box, cropped; the box shows its middle half.
    ['native: centre', 'native', 2000, 1000, 600, 300, { x: 0.5, y: 0.5 }],
    ['native: box corner is a quarter in', 'native', 2000, 1000, 100, 50, { x: 0.25, y: 0.25 }],
    // A small stream in native mode sits in the middle with space round it.
    ['native: small stream', 'native', 500, 250, 600 + 125, 300 - 62.5, { x: 0.75, y: 0.25 }],
    ['size unknown: the whole box', 'fit', 0, 0, 350, 175, { x: 0.25, y: 0.25 }],
  ])('%s', (_name, mode, sw, sh, cx, cy, expected) => {
    const at = pointerToPicture(cx, cy, box, sw, sh, mode);
    expect(at.x).toBeCloseTo(expected.x, 4);
    expect(at.y).toBeCloseTo(expected.y, 4);
  });

  it('an empty box gives 0, not NaN', () => {
    expect(pointerToPicture(5, 5, { left: 0, top: 0, width: 0, height: 0 }, 0, 0, 'fit')).toEqual({
      x: 0,
      y: 0,
    });
    expect(pictureRect(box, 1920, 1080, 'fit').width).toBeCloseTo(888.889, 2);
  });
});

describe('encoded clock', () => {
  const encode = (ms: number): number[] => {
    const cells = [255];
    for (let i = 1; i < CLOCK_CELLS - 1; i += 1)
      cells.push(Math.floor(ms / 2 ** (32 - i)) % 2 === 1 ? 240 : 12);
    cells.push(0);
    return cells;
  };

  it('reads back what the sender wrote', () => {
    for (const ms of [0, 1, 1_765_000_123 % 2 ** 32, 2 ** 32 - 1]) expect(decodeClock(encode(ms))).toBe(ms);
  });

  it.each<[string, number[]]>([
    ['markers swapped', encode(77).map((v, i) => (i === 0 ? 0 : i === CLOCK_CELLS - 1 ? 255 : v))],
    ['a grey cell (no clock in the picture)', encode(77).map((v, i) => (i === 5 ? 128 : v))],
    ['too few cells', encode(77).slice(1)],
  ])('no clock: %s', (_name, cells) => {
    expect(decodeClock(cells)).toBeNull();
  });

  it.each<[number, number, number | null]>([
    [1000, 1042, 42],
    [2 ** 32 - 10, 2 ** 32 + 30, 40], // across the wrap
    [5000, 4990, null], // from the future: clocks disagree
    [0, 120_000, null],
  ])('latency from %d at %d is %s', (encoded, now, expected) => {
    expect(latencyFrom(encoded, now)).toBe(expected);
  });

  it('samples the centre of each cell from a strip of pixels', () => {
    const width = CLOCK_CELLS * 3;
    const cells = encode(123_456);
    const rgba = new Uint8ClampedArray(width * 4);
    for (let x = 0; x < width; x += 1) {
      // Each cell three pixels wide; the edges blurred to grey, as scaling does.
      const edge = x % 3 !== 1;
      const v = edge ? 128 : cells[Math.floor(x / 3)]!;
      rgba.set([v, v, v, 255], x * 4);
    }
    expect(decodeClock(cellBrightness(rgba, width))).toBe(123_456);
  });
});
