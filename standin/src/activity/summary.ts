import type { ActivityCategory, SampleRow } from './store.ts';

export interface ActivitySummary {
  totalSeconds: number;
  productiveSeconds: number;
  neutralSeconds: number;
  unproductiveSeconds: number;
  unknownSeconds: number;
  topApplications: { applicationName: string; totalSeconds: number }[];
}

/** Time per category and the largest applications; `top` 0 lists none. */
export function summarise(
  samples: readonly SampleRow[],
  categorise: (sample: SampleRow) => ActivityCategory,
  top: number,
): ActivitySummary {
  const perCategory: Record<ActivityCategory, number> = {
    Productive: 0,
    Neutral: 0,
    Unproductive: 0,
    Unknown: 0,
  };
  const perApp = new Map<string, number>();
  let total = 0;
  for (const sample of samples) {
    const seconds = sample.duration_seconds;
    total += seconds;
    perCategory[categorise(sample)] += seconds;
    perApp.set(sample.application_name, (perApp.get(sample.application_name) ?? 0) + seconds);
  }
  const round = (n: number): number => Math.round(n);
  const topApplications = [...perApp.entries()]
    .sort((a, b) => b[1] - a[1] || a[0].localeCompare(b[0]))
    .slice(0, Math.max(0, top))
    .map(([applicationName, seconds]) => ({ applicationName, totalSeconds: round(seconds) }));
  return {
    totalSeconds: round(total),
    productiveSeconds: round(perCategory.Productive),
    neutralSeconds: round(perCategory.Neutral),
    unproductiveSeconds: round(perCategory.Unproductive),
    unknownSeconds: round(perCategory.Unknown),
    topApplications,
  };
}
