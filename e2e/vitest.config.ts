import { defineConfig } from 'vitest/config';

import { modes } from './src/modes.ts';
import { CONSOLE_ORIGIN, SERVICE_ORIGIN } from './src/settings.ts';

// One stand-in serves the whole run and every test resets it, so files run one after another.

export default defineConfig({
  test: {
    // The contract tests run the console's own modules against the stand-in, in every run.
    include: [...modes().map((mode) => `tests/${mode}/**/*.test.ts`), 'tests/contract/**/*.test.ts'],
    // A contract test's page lives on the console's origin, so the stand-in's origin check lets it in.
    environmentOptions: { jsdom: { url: `${CONSOLE_ORIGIN}/` } },
    provide: { serviceOrigin: SERVICE_ORIGIN },
    globalSetup: ['./src/global-setup.ts'],
    fileParallelism: false,
    testTimeout: 60_000,
    // A lane shares two cores with another: a state polled for gets room to arrive.
    expect: { poll: { timeout: 15_000, interval: 100 } },
    hookTimeout: 120_000,
    // The builds of the global set-up: a cold host build takes minutes on two cores.
    teardownTimeout: 30_000,
    reporters: ['default'],
  },
});

declare module 'vitest' {
  export interface ProvidedContext {
    serviceOrigin: string;
  }
}
