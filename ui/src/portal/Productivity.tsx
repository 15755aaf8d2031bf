// Productivity panels: the compact card of the overview and the detailed view of "My Activity".
import { useCallback, useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { DropdownMenu } from 'radix-ui';
import { ChevronDown, TrendingDown, TrendingUp } from 'lucide-react';
import { Button } from '../kit/Button';
import { failureText } from '../kit/failure';
import { useRequestGuard } from '../kit/useRequestGuard';
import { Card, OptionsMenu } from './OptionsMenu';
import {
  CATEGORIES,
  badgeColours,
  badgeLetter,
  durationText,
  sharePercent,
  trendPercent,
  trendText,
} from './formats';
import { lastSevenDates, monthsOf, secondsOnDates } from './calendar';
import { loadCalendarMonth, loadSummary } from './workspaceApi';
import type { ProductivitySummary } from './types';
import styles from './Workspace.module.css';

export const PERIODS = [
  { days: 1, label: 'Today' },
  { days: 7, label: 'This week' },
  { days: 30, label: 'Last 30 days' },
] as const;

type Load =
  | { kind: 'loading' }
  | { kind: 'failed'; message: string }
  | { kind: 'ready'; summary: ProductivitySummary; days: number };

function useSummary(days: number): { load: Load; reload: () => void } {
  const guard = useRequestGuard();
  const [load, setLoad] = useState<Load>({ kind: 'loading' });
  const reload = useCallback(() => {
    const ticket = guard.begin();
    setLoad({ kind: 'loading' });
    loadSummary(days).then(
      (summary) => ticket.isCurrent() && setLoad({ kind: 'ready', summary, days }),
      (err) =>
        ticket.isCurrent() &&
        setLoad({ kind: 'failed', message: failureText(err, 'Failed to load your productivity.') }),
    );
  }, [guard, days]);
  useEffect(reload, [reload]);
  return { load, reload };
}

const title = (days: number): string => (days === 1 ? 'Productivity · today' : `Productivity · ${days} days`);

function PeriodMenu({ days, onChange }: { days: number; onChange: (days: number) => void }): ReactElement {
  const current = PERIODS.find((p) => p.days === days)!;
  return (
    <DropdownMenu.Root modal={false}>
      <DropdownMenu.Trigger className={styles.periodButton}>
        {current.label} <ChevronDown size={14} aria-hidden="true" />
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content className={styles.menu} align="end" sideOffset={6} aria-label="Period" loop>
          <DropdownMenu.RadioGroup value={String(days)} onValueChange={(v) => onChange(Number(v))}>
            {PERIODS.map((p) => (
              <DropdownMenu.RadioItem key={p.days} value={String(p.days)} className={styles.menuItem}>
                {p.label}
              </DropdownMenu.RadioItem>
            ))}
          </DropdownMenu.RadioGroup>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}

export function CategoryBar({ summary }: { summary: ProductivitySummary }): ReactElement {
  const total = summary.totalSeconds > 0 ? summary.totalSeconds : 1;
  const parts = CATEGORIES.filter((c) => summary[c.key] > 0);
  const label = parts
    .map((c) => `${c.label} ${sharePercent(summary[c.key], summary.totalSeconds)}%`)
    .join(', ');
  return (
    <div className={styles.categoryBar} role="img" aria-label={label || 'No tracked time'}>
      {parts.map((c) => (
        <span
          key={c.key}
          className={styles[`cat_${c.key}`]}
          style={{ width: `${(summary[c.key] / total) * 100}%` }}
          title={`${c.label}: ${durationText(summary[c.key])}`}
        />
      ))}
    </div>
  );
}

function AppBadge({ name }: { name: string }): ReactElement {
  const [a, b] = badgeColours(name);
  return (
    <span
      className={styles.appBadge}
      style={{ background: `linear-gradient(145deg, ${a}, ${b})` }}
      aria-hidden="true"
    >
      {badgeLetter(name)}
    </span>
  );
}

function Loading(): ReactElement {
  return (
    <div className={styles.skeleton} role="status" aria-label="Loading productivity">
      <span />
      <span />
      <span />
    </div>
  );
}

function Failed({ message, onRetry }: { message: string; onRetry: () => void }): ReactElement {
  return (
    <div className={styles.failed} role="alert">
      <p>{message}</p>
      <Button size="sm" onClick={onRetry}>
        Try again
      </Button>
    </div>
  );
}

export function ProductivityCard({ onOpenActivity }: { onOpenActivity: () => void }): ReactElement {
  const [days, setDays] = useState(7);
  const { load, reload } = useSummary(days);
  return (
    <Card title={title(days)} menu={<PeriodMenu days={days} onChange={setDays} />}>
      {load.kind === 'loading' && <Loading />}
      {load.kind === 'failed' && <Failed message={load.message} onRetry={reload} />}
      {load.kind === 'ready' && (
        <div className={styles.stack}>
          <p className={styles.figure}>
            {durationText(load.summary.totalSeconds)} <span className={styles.muted}>tracked</span>
          </p>
          <p>{sharePercent(load.summary.productiveSeconds, load.summary.totalSeconds)}% productive</p>
          <CategoryBar summary={load.summary} />
          <ul className={styles.legend}>
            {CATEGORIES.map((c) => (
              <li key={c.key}>
                <span className={styles.swatch} style={{ background: c.colour }} aria-hidden="true" />
                {c.label} <span className={styles.muted}>{durationText(load.summary[c.key])}</span>
              </li>
            ))}
          </ul>
          {load.summary.topApplications.length > 0 && (
            <>
              <hr className={styles.divider} />
              <h3 className={styles.subTitle}>Top applications</h3>
              <ul className={styles.apps}>
                {load.summary.topApplications.slice(0, 5).map((a) => (
                  <li key={a.applicationName}>
                    <AppBadge name={a.applicationName} />
                    <span className={styles.appName} title={a.applicationName}>
                      {a.applicationName}
                    </span>
                    <span className={styles.muted}>{durationText(a.totalSeconds)}</span>
                  </li>
                ))}
              </ul>
            </>
          )}
          <Button size="sm" onClick={onOpenActivity}>
            See my activity
          </Button>
        </div>
      )}
    </Card>
  );
}

function useTrend(days: number, current: number | null): number | null {
  const guard = useRequestGuard();
  const [trend, setTrend] = useState<number | null>(null);
  useEffect(() => {
    const ticket = guard.begin();
    setTrend(null);
    if (current === null) return;
    loadSummary(days * 2).then(
      (s) => ticket.isCurrent() && setTrend(trendPercent(current, s.totalSeconds)),
      // A failed comparison simply shows no trend.
      () => undefined,
    );
  }, [guard, days, current]);
  return trend;
}

function SevenDays(): ReactElement | null {
  const [seconds, setSeconds] = useState<number[] | null>(null);
  const [dates] = useState(() => lastSevenDates(new Date()));
  useEffect(() => {
    let active = true;
    Promise.all(monthsOf(dates).map((m) => loadCalendarMonth(m.year, m.month))).then(
      (months) =>
        active &&
        setSeconds(
          secondsOnDates(
            dates,
            months.flatMap((m) => m.days ?? []),
          ),
        ),
      () => active && setSeconds(null),
    );
    return () => {
      active = false;
    };
  }, [dates]);
  if (!seconds) return null;
  const largest = Math.max(1, ...seconds);
  const weekday = (d: Date): string => d.toLocaleString('en-US', { weekday: 'short', timeZone: 'UTC' });
  return (
    <div className={styles.sevenDays}>
      <div
        className={styles.bars}
        role="img"
        aria-label={`Tracked time, last 7 days: ${seconds.map(durationText).join(', ')}`}
      >
        {seconds.map((s, i) => (
          <span
            key={i}
            className={i === 6 ? styles.barToday : styles.bar}
            style={{ height: `${Math.max(8, (s / largest) * 100)}%` }}
            title={`${weekday(dates[i]!)}: ${durationText(s)}`}
          />
        ))}
      </div>
      <span className={styles.chip}>Keep going!</span>
    </div>
  );
}

export function ProductivityDetail(): ReactElement {
  const [days, setDays] = useState(7);
  const [allApps, setAllApps] = useState(false);
  const { load, reload } = useSummary(days);
  // Only a summary of the period shown has a trend; a stale one would ask for the wrong comparison.
  const trend = useTrend(
    days,
    load.kind === 'ready' && load.days === days ? load.summary.totalSeconds : null,
  );
  const trendShown = trendText(trend);
  const changePeriod = (next: number): void => {
    setDays(next);
    setAllApps(false);
  };
  return (
    <Card
      title={title(days)}
      menu={
        <div className={styles.menus}>
          <PeriodMenu days={days} onChange={changePeriod} />
          <OptionsMenu label="Productivity options" actions={[{ label: 'Refresh', onSelect: reload }]} />
        </div>
      }
    >
      {load.kind === 'loading' && <Loading />}
      {load.kind === 'failed' && <Failed message={load.message} onRetry={reload} />}
      {load.kind === 'ready' && (
        <div className={styles.stack}>
          <p className={styles.bigFigure}>
            {durationText(load.summary.totalSeconds)} <span className={styles.muted}>tracked</span>
          </p>
          <p>
            {sharePercent(load.summary.productiveSeconds, load.summary.totalSeconds)}% productive
            {trendShown && (
              <span
                className={trend! < 0 ? styles.trendDown : styles.trendUp}
                title="Tracked time compared with the previous period"
              >
                {trend! < 0 ? (
                  <TrendingDown size={14} aria-hidden="true" />
                ) : (
                  <TrendingUp size={14} aria-hidden="true" />
                )}
                {trendShown}%
              </span>
            )}
          </p>
          <SevenDays />
          <CategoryBar summary={load.summary} />
          <ul className={styles.categoryRows}>
            {CATEGORIES.map((c) => (
              <li key={c.key}>
                <span className={styles.swatch} style={{ background: c.colour }} aria-hidden="true" />
                <span>{c.label}</span>
                <span>{durationText(load.summary[c.key])}</span>
                <span className={styles.muted}>
                  {sharePercent(load.summary[c.key], load.summary.totalSeconds)}%
                </span>
              </li>
            ))}
          </ul>
          <h3 className={styles.subTitle}>Top applications</h3>
          <AppList apps={load.summary.topApplications} all={allApps} />
          {load.summary.topApplications.length > 5 && (
            <Button size="sm" variant="ghost" onClick={() => setAllApps(!allApps)}>
              {allApps ? 'Show fewer' : 'View all apps'}
            </Button>
          )}
        </div>
      )}
    </Card>
  );
}

function AppList({
  apps,
  all,
}: {
  apps: ProductivitySummary['topApplications'];
  all: boolean;
}): ReactElement {
  if (apps.length === 0)
    return <p className={styles.muted}>No application time recorded for this period yet.</p>;
  const largest = Math.max(1, ...apps.map((a) => a.totalSeconds));
  return (
    <ul className={styles.apps}>
      {(all ? apps : apps.slice(0, 5)).map((a) => (
        <li key={a.applicationName}>
          <AppBadge name={a.applicationName} />
          <span className={styles.appName} title={a.applicationName}>
            {a.applicationName}
          </span>
          <span className={styles.appBar} aria-hidden="true">
            <span style={{ width: `${(a.totalSeconds / largest) * 100}%` }} />
          </span>
          <span className={styles.muted}>{durationText(a.totalSeconds)}</span>
        </li>
      ))}
    </ul>
  );
}
