// The work calendar: one UTC month with the tracked time of each day.
import { useCallback, useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { Button, IconButton } from '../kit/Button';
import { failureText } from '../kit/failure';
import { useRequestGuard } from '../kit/useRequestGuard';
import { Card, OptionsMenu } from './OptionsMenu';
import { currentMonth, monthGrid, monthName, shiftMonth, type MonthRef } from './calendar';
import { durationText } from './formats';
import { loadCalendarMonth } from './workspaceApi';
import type { CalendarDay } from './types';
import styles from './Workspace.module.css';

const HEADS = ['S', 'M', 'T', 'W', 'T', 'F', 'S'];

type Load =
  { kind: 'loading' } | { kind: 'failed'; message: string } | { kind: 'ready'; days: CalendarDay[] };

export function WorkCalendar({ small = false }: { small?: boolean }): ReactElement {
  const guard = useRequestGuard();
  const [month, setMonth] = useState<MonthRef>(() => currentMonth(new Date()));
  const [load, setLoad] = useState<Load>({ kind: 'loading' });

  const fetchMonth = useCallback(() => {
    const ticket = guard.begin();
    setLoad({ kind: 'loading' });
    loadCalendarMonth(month.year, month.month).then(
      (m) => ticket.isCurrent() && setLoad({ kind: 'ready', days: m.days ?? [] }),
      // A failure is shown as one, not as a month without work.
      (err) =>
        ticket.isCurrent() &&
        setLoad({ kind: 'failed', message: failureText(err, 'Failed to load your calendar.') }),
    );
  }, [guard, month]);

  useEffect(fetchMonth, [fetchMonth]);

  const now = new Date();
  const here = currentMonth(now);
  const isCurrent = here.year === month.year && here.month === month.month;
  const grid = monthGrid(month, load.kind === 'ready' ? load.days : [], now);
  const name = monthName(month);
  const actions = [
    ...(isCurrent ? [] : [{ label: 'Go to this month', onSelect: () => setMonth(here) }]),
    { label: 'Refresh', onSelect: fetchMonth },
  ];

  return (
    <Card
      title="Work calendar"
      className={small ? styles.calendarSmall : undefined}
      menu={<OptionsMenu label="Calendar options" actions={actions} />}
    >
      <div className={styles.monthBar}>
        <IconButton
          label="Previous month"
          icon={<ChevronLeft size={16} />}
          onClick={() => setMonth(shiftMonth(month, -1))}
        />
        <p className={styles.monthName} aria-live="polite">
          {name} {month.year}
        </p>
        <IconButton
          label="Next month"
          icon={<ChevronRight size={16} />}
          onClick={() => setMonth(shiftMonth(month, 1))}
        />
      </div>
      {load.kind === 'failed' ? (
        <div className={styles.calendarError} role="alert">
          <p>Could not load the calendar</p>
          <p className={styles.muted}>{load.message}</p>
          <Button size="sm" onClick={fetchMonth}>
            Retry
          </Button>
        </div>
      ) : (
        <>
          <div className={styles.grid} role="grid" aria-label={`${name} ${month.year}`}>
            <div role="row" className={styles.gridRow}>
              {HEADS.map((h, i) => (
                <span key={i} role="columnheader" className={styles.gridHead}>
                  {h}
                </span>
              ))}
            </div>
            {weeks(grid.leading, grid.cells).map((week, w) => (
              <div role="row" className={styles.gridRow} key={w}>
                {week.map((cell, i) =>
                  cell === null ? (
                    <span key={`e${i}`} role="gridcell" className={styles.gridEmpty} />
                  ) : (
                    <span
                      key={cell.day}
                      role="gridcell"
                      className={[
                        styles.gridDay,
                        cell.worked ? styles.worked : '',
                        cell.today ? styles.today : '',
                      ]
                        .filter(Boolean)
                        .join(' ')}
                      aria-current={cell.today ? 'date' : undefined}
                      aria-label={`${name} ${cell.day}${cell.today ? ', today' : ''}: ${
                        cell.worked ? `${durationText(cell.seconds)} worked` : 'no activity'
                      }`}
                      title={cell.worked ? `${durationText(cell.seconds)} worked` : 'No activity'}
                    >
                      {cell.day}
                    </span>
                  ),
                )}
              </div>
            ))}
          </div>
          <p className={styles.calendarFoot}>
            {load.kind === 'loading' ? (
              'Loading…'
            ) : (
              <>
                <strong>{grid.workedDays}</strong> {grid.workedDays === 1 ? 'day' : 'days'} worked this month
              </>
            )}
          </p>
        </>
      )}
    </Card>
  );
}

function weeks<T>(leading: number, cells: T[]): (T | null)[][] {
  const all: (T | null)[] = [...Array<null>(leading).fill(null), ...cells];
  while (all.length % 7 !== 0) all.push(null);
  const out: (T | null)[][] = [];
  for (let i = 0; i < all.length; i += 7) out.push(all.slice(i, i + 7));
  return out;
}
