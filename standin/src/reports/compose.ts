// A machine's end-of-day report from that day's activity samples, breaks and violations, with a
// narrative written by a fixed template: the same inputs always give the same text.
import type { ActivityCategory, SampleRow } from '../activity/store.ts';

export const TEMPLATE_MODEL = 'template';
const TOP_LIMIT = 10;
const TASK_LIMIT = 8;

export interface DailyReport {
  vmId: string;
  date: string;
  model: string;
  narrative: string;
  totalSeconds: number;
  productiveSeconds: number;
  neutralSeconds: number;
  unproductiveSeconds: number;
  breakCount: number;
  breakSeconds: number;
  topApps: { name: string; seconds: number }[];
  topSites: { host: string; seconds: number }[];
  taskHighlights: string[];
  generatedUtc: string;
}

export interface ReportInputs {
  vmId: string;
  vmName: string;
  employeeName: string;
  /** The day, "YYYY-MM-DD". */
  date: string;
  samples: readonly SampleRow[];
  categorise: (sample: SampleRow) => ActivityCategory;
  /** Each break's length in seconds. */
  breaks: readonly number[];
  violationTypes: readonly string[];
  generatedUtc: string;
}

/** "1h 5m", "2h", "45m"; under a minute "0m". */
export function hoursAndMinutes(seconds: number): string {
  const minutesTotal = Math.floor(Math.max(0, Math.round(seconds)) / 60);
  const h = Math.floor(minutesTotal / 60);
  const m = minutesTotal % 60;
  if (h > 0 && m > 0) return `${h}h ${m}m`;
  if (h > 0) return `${h}h`;
  return `${m}m`;
}

function hostOf(url: string | null): string | null {
  if (!url) return null;
  try {
    return new URL(url).hostname.replace(/^www\./, '') || null;
  } catch {
    return null;
  }
}

/** Keys by the seconds spent on them, largest first (ties by name, so the order is stable). */
function ranked(totals: Map<string, number>, limit: number): [string, number][] {
  return [...totals.entries()]
    .sort((a, b) => b[1] - a[1] || a[0].localeCompare(b[0]))
    .slice(0, limit)
    .map(([key, seconds]) => [key, Math.round(seconds)]);
}

function add(totals: Map<string, number>, key: string | null, seconds: number): void {
  if (key) totals.set(key, (totals.get(key) ?? 0) + seconds);
}

const percent = (part: number, total: number): number => (total > 0 ? Math.round((part * 100) / total) : 0);
const plural = (n: number, one: string, many: string): string => `${n} ${n === 1 ? one : many}`;

function listText(items: readonly string[]): string {
  if (items.length <= 1) return items.join('');
  return `${items.slice(0, -1).join(', ')} and ${items[items.length - 1]}`;
}

export function composeReport(inputs: ReportInputs): DailyReport {
  const perCategory: Record<ActivityCategory, number> = {
    Productive: 0,
    Neutral: 0,
    Unproductive: 0,
    Unknown: 0,
  };
  const apps = new Map<string, number>();
  const sites = new Map<string, number>();
  const tasks = new Map<string, number>();
  let total = 0;
  for (const sample of inputs.samples) {
    const seconds = sample.duration_seconds;
    total += seconds;
    perCategory[inputs.categorise(sample)] += seconds;
    add(apps, sample.application_name, seconds);
    add(sites, hostOf(sample.url), seconds);
    add(tasks, sample.task_label, seconds);
  }
  const breakSeconds = Math.round(inputs.breaks.reduce((sum, s) => sum + Math.max(0, s), 0));
  const report: Omit<DailyReport, 'narrative'> = {
    vmId: inputs.vmId,
    date: inputs.date,
    model: TEMPLATE_MODEL,
    totalSeconds: Math.round(total),
    productiveSeconds: Math.round(perCategory.Productive),
    neutralSeconds: Math.round(perCategory.Neutral),
    unproductiveSeconds: Math.round(perCategory.Unproductive),
    breakCount: inputs.breaks.length,
    breakSeconds,
    topApps: ranked(apps, TOP_LIMIT).map(([name, seconds]) => ({ name, seconds })),
    topSites: ranked(sites, TOP_LIMIT).map(([host, seconds]) => ({ host, seconds })),
    taskHighlights: ranked(tasks, TASK_LIMIT).map(([task]) => task),
    generatedUtc: inputs.generatedUtc,
  };
  return { ...report, narrative: narrativeOf(inputs, report, Math.round(perCategory.Unknown)) };
}

function narrativeOf(
  inputs: ReportInputs,
  r: Omit<DailyReport, 'narrative'>,
  unknownSeconds: number,
): string {
  const who = inputs.employeeName.trim() || `The user of ${inputs.vmName}`;
  const sentences: string[] = [];
  if (r.totalSeconds <= 0) {
    sentences.push(`No activity was recorded for ${who} on ${inputs.vmName} on ${inputs.date}.`);
  } else {
    sentences.push(
      `${who} was tracked for ${hoursAndMinutes(r.totalSeconds)} on ${inputs.vmName} on ${inputs.date}.`,
    );
    const split =
      `${percent(r.productiveSeconds, r.totalSeconds)}% of that time was productive, ` +
      `${percent(r.neutralSeconds, r.totalSeconds)}% neutral and ` +
      `${percent(r.unproductiveSeconds, r.totalSeconds)}% unproductive`;
    sentences.push(
      unknownSeconds > 0
        ? `${split}; ${percent(unknownSeconds, r.totalSeconds)}% matched no categorisation rule.`
        : `${split}.`,
    );
    const top = r.topApps.slice(0, 3).map((a) => `${a.name} (${hoursAndMinutes(a.seconds)})`);
    sentences.push(`Most time went to ${listText(top)}.`);
    if (r.taskHighlights.length > 0)
      sentences.push(`Tasks observed: ${listText(r.taskHighlights.slice(0, 3))}.`);
  }
  sentences.push(
    r.breakCount > 0
      ? `${plural(r.breakCount, 'break was', 'breaks were')} taken, ${hoursAndMinutes(r.breakSeconds)} in all.`
      : 'No breaks were taken.',
  );
  const kinds = [...new Set(inputs.violationTypes)];
  sentences.push(
    kinds.length > 0
      ? `${plural(inputs.violationTypes.length, 'security violation was', 'security violations were')} reported (${kinds.join(', ')}).`
      : 'No security violations were reported.',
  );
  return sentences.join(' ');
}
