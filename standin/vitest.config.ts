import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['src/**/*.test.ts'],
    // Fails a test whose calls got answers that break the service contract (when checking is on).
    setupFiles: ['src/testing/contract-check.ts'],
    environment: 'node',
    // Every test file starts its own servers on free ports; two cores, so keep the pool small.
    maxWorkers: 2,
    testTimeout: 20000,
    // A file's server starts in its first hook; on a busy shared machine that can take more than 10 s.
    hookTimeout: 30000,
  },
});
