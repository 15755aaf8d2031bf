import { defineConfig } from 'vitest/config';

import { modes } from './src/modes.ts';

// One stand-in serves the whole run and every test resets it, so files run one after another.

export default defineConfig({
  test: {
    include: modes().map((mode) => `tests/${mode}/**/*.test.ts`),
    globalSetup: ['./src/global-setup.ts'],
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 120_000,
    // The builds of the global set-up: a cold host build takes minutes on two cores.
    teardownTimeout: 30_000,
    reporters: ['default'],
  },
});
