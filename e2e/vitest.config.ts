import { defineConfig } from 'vitest/config';

// One stand-in serves the whole run and every test resets it, so files run one after another.
const modes = (process.env.ORVALIS_E2E_MODES ?? 'browser,desktop').split(',');

export default defineConfig({
  test: {
    include: modes.map((mode) => `tests/${mode}/**/*.test.ts`),
    globalSetup: ['./src/global-setup.ts'],
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 120_000,
    // The builds of the global set-up: a cold host build takes minutes on two cores.
    teardownTimeout: 30_000,
    reporters: ['default'],
  },
});
