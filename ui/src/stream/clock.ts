// Glass-to-glass latency from the clock the simulated agent draws into its picture: 34 cells across
// the top tenth of the frame, the first white and the last black as markers, the 32 between holding the
// sender's milliseconds since the epoch modulo 2^32, most significant bit first (white = 1).

export const CLOCK_CELLS = 34;
const MODULUS = 2 ** 32;
/** Cells between these brightness bounds are neither black nor white: no clock in this picture. */
const DARK = 80;
const LIGHT = 175;
/** Beyond this the reading is not a latency but a picture without a clock (or clocks apart). */
const MAX_LATENCY_MS = 60_000;

/** The encoded milliseconds from one brightness (0–255) per cell, or null when the picture holds no clock. */
export function decodeClock(cells: ArrayLike<number>): number | null {
  if (cells.length !== CLOCK_CELLS) return null;
  const bits: number[] = [];
  for (let i = 0; i < CLOCK_CELLS; i += 1) {
    const v = cells[i]!;
    if (v > DARK && v < LIGHT) return null;
    bits.push(v >= LIGHT ? 1 : 0);
  }
  if (bits[0] !== 1 || bits[CLOCK_CELLS - 1] !== 0) return null;
  let value = 0;
  for (let i = 1; i < CLOCK_CELLS - 1; i += 1) value = value * 2 + bits[i]!;
  return value;
}

/** Milliseconds from the encoded send time to `now`, across the modulo wrap; null when implausible. */
export function latencyFrom(encoded: number, now: number): number | null {
  const elapsed = ((((now % MODULUS) - encoded) % MODULUS) + MODULUS) % MODULUS;
  return elapsed <= MAX_LATENCY_MS ? elapsed : null;
}

/** Brightness of each cell's centre from RGBA pixels of a strip `width` pixels wide, read on one row. */
export function cellBrightness(rgba: ArrayLike<number>, width: number, row = 0): number[] {
  const cells: number[] = [];
  for (let i = 0; i < CLOCK_CELLS; i += 1) {
    const x = Math.min(width - 1, Math.floor(((i + 0.5) * width) / CLOCK_CELLS));
    const at = (row * width + x) * 4;
    cells.push(0.299 * rgba[at]! + 0.587 * rgba[at + 1]! + 0.114 * rgba[at + 2]!);
  }
  return cells;
}
