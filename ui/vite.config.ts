import { availableParallelism } from 'node:os';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
// The one place of build-time settings, shared with the host build.
import { loadConfig } from '../scripts/config.mjs';

const config = loadConfig();

export default defineConfig(({ command }) => {
  // A build is what ships: React's production bundle whatever NODE_ENV the caller has (a test runner
  // exports "test", which would bundle the development build with its doubled effects).
  if (command === 'build') process.env.NODE_ENV = 'production';
  return {
    plugins: [react()],
    define: {
      __ORVALIS_SERVICE_ORIGIN__: JSON.stringify(config.serviceOrigin),
      __ORVALIS_DEMO_REQUEST_LINK__: JSON.stringify(config.demoRequestLink),
    },
    build: {
      // The desktop host's web view is Chromium 102: the CSS minifier must keep the fallbacks it needs
      // (100vh before 100dvh, unprefixed backdrop-filter) and the scripts must not use newer syntax.
      target: 'chrome102',
      cssTarget: 'chrome102',
      outDir: 'dist',
      emptyOutDir: true,
      sourcemap: false,
      // The host serves every file itself; no inline assets as data: URLs for scripts.
      assetsInlineLimit: 0,
    },
    test: {
      environment: 'jsdom',
      setupFiles: ['./src/test/setup.ts'],
      include: ['src/**/*.test.{ts,tsx}'],
      // Room for the waits above on a loaded machine; a passing test still ends when it is done.
      testTimeout: 30_000,
      // The runner's default leaves a core to itself, which on two cores means one test file at a
      // time; the runner is idle once files are transformed, so two workers there run the layer in
      // about 70 % of the time.
      maxWorkers: Math.max(2, availableParallelism() - 1),
      css: { modules: { classNameStrategy: 'non-scoped' } },
    },
  };
});
