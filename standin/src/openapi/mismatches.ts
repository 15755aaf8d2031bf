import { describeMismatch, type Mismatch } from './answers.ts';

// Answers that broke the contract in this process, oldest first; tests take them after each test.
const found: Mismatch[] = [];

export function recordMismatch(m: Mismatch): void {
  found.push(m);
  process.stderr.write(`standin: answer does not match the contract: ${describeMismatch(m)}\n`);
}

/** Empties the list and returns what was in it. */
export function takeMismatches(): Mismatch[] {
  return found.splice(0, found.length);
}
