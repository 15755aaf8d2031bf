import type { AppContext } from '../context.ts';
import { categoriser, listRules, samplesIn } from '../activity/store.ts';
import { breaksStartedBetween } from '../breaks/store.ts';
import { violationsDetectedBetween } from '../security/store.ts';
import { getVm } from '../workstations/store.ts';
import { composeReport, type DailyReport } from './compose.ts';
import { saveReport } from './store.ts';

const DAY_MS = 86_400_000;

/** The UTC bounds of a "YYYY-MM-DD" day, or null when the text is no real date. */
export function dayBounds(date: string): { fromUtc: string; toUtc: string; start: number } | null {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(date)) return null;
  const start = Date.parse(`${date}T00:00:00Z`);
  if (Number.isNaN(start) || new Date(start).toISOString().slice(0, 10) !== date) return null;
  return { fromUtc: new Date(start).toISOString(), toUtc: new Date(start + DAY_MS).toISOString(), start };
}

/** Writes (or rewrites) the machine's report of the day from what the service holds for that day. */
export function generateReport(
  ctx: AppContext,
  vmId: string,
  date: string,
  now = ctx.sim.clock.now(),
): DailyReport | null {
  const vm = getVm(ctx.db, vmId);
  const day = dayBounds(date);
  if (!vm || !day) return null;
  // Samples are stamped when they start; the window is the day, so a sample counts on the day it began.
  const samples = samplesIn(ctx.db, { vmIds: [vmId], fromUtc: day.fromUtc, toUtc: null }).filter(
    (s) => s.captured_utc < day.toUtc,
  );
  const dayEnd = Math.min(Date.parse(day.toUtc), now.getTime());
  const breaks = breaksStartedBetween(ctx.db, vmId, day.fromUtc, day.toUtc).map(
    (b) => ((b.ended_utc ? Date.parse(b.ended_utc) : dayEnd) - Date.parse(b.started_utc)) / 1000,
  );
  const report = composeReport({
    vmId,
    vmName: vm.name,
    employeeName: vm.employee_name,
    date,
    samples,
    categorise: categoriser(listRules(ctx.db)),
    breaks,
    violationTypes: violationsDetectedBetween(ctx.db, vmId, day.fromUtc, day.toUtc).map((v) => v.type),
    generatedUtc: now.toISOString(),
  });
  saveReport(ctx.db, report);
  return report;
}
