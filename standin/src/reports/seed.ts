import type { AppContext } from '../context.ts';
import { allVms } from '../workstations/store.ts';
import { generateReport } from './generate.ts';

/**
 * Reports already written for two to four days back on every machine; yesterday and today have none yet,
 * so there is a day with activity left to generate.
 */
export function seedReports(ctx: AppContext): void {
  const now = new Date();
  for (const vm of allVms(ctx.db)) {
    for (const daysBack of [2, 3, 4]) {
      const day = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate() - daysBack));
      const generatedAt = new Date(day.getTime() + 86_400_000 + 3_600_000);
      generateReport(ctx, vm.id, day.toISOString().slice(0, 10), generatedAt);
    }
  }
}
