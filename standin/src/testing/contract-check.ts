import { afterEach } from 'vitest';
import { describeMismatch } from '../openapi/answers.ts';
import { takeMismatches } from '../openapi/mismatches.ts';

// With answer checking on, a test whose calls got an answer that breaks the contract fails, naming them.
afterEach(() => {
  const found = takeMismatches();
  if (found.length > 0) {
    throw new Error(
      `${found.length} answer(s) did not match the contract:\n${found.map(describeMismatch).join('\n')}`,
    );
  }
});
