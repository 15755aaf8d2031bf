// Pager: page buttons for a long list. Hidden when everything fits on one page.
// Put one above and one below the list:
//   <Pager noun="recordings" position="top" page={page} pageSize={100} total={total} busy={loading}
//          onPageChange={setPage} />
//   …list…
//   <Pager noun="recordings" position="bottom" … />
import type { ReactElement } from 'react';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { Button } from './Button';
import { pagerPageList } from './formats';
import styles from './Pager.module.css';

export interface PagerProps {
  /** Plural noun of the rows, used in the accessible name and the range text ("recordings"). */
  noun: string;
  position: 'top' | 'bottom';
  page: number;
  pageSize: number;
  total: number;
  busy?: boolean;
  onPageChange: (page: number) => void;
  className?: string;
}

const grouped = new Intl.NumberFormat('en-US');

/** The page count for a total and a page size: rounded up, at least 1. */
export function pageCount(total: number, pageSize: number): number {
  if (pageSize <= 0) return 1;
  return Math.max(1, Math.ceil(total / pageSize));
}

/** "101–200 of 1,234 recordings · page 2 of 13" */
export function pagerRangeText(page: number, pageSize: number, total: number, noun: string): string {
  const count = pageCount(total, pageSize);
  const first = Math.min(total, (page - 1) * pageSize + 1);
  const last = Math.min(total, page * pageSize);
  return `${grouped.format(first)}–${grouped.format(last)} of ${grouped.format(total)} ${noun} · page ${grouped.format(page)} of ${grouped.format(count)}`;
}

export function Pager({
  noun,
  position,
  page,
  pageSize,
  total,
  busy = false,
  onPageChange,
  className,
}: PagerProps): ReactElement | null {
  if (total <= pageSize) return null;
  const count = pageCount(total, pageSize);
  const go = (target: number): void => {
    if (busy || target === page || target < 1 || target > count) return;
    onPageChange(target);
  };
  return (
    <nav
      aria-label={`${noun} pages (${position})`}
      className={[styles.pager, className].filter(Boolean).join(' ')}
    >
      <Button
        size="sm"
        variant="ghost"
        icon={<ChevronLeft size={14} />}
        disabled={busy || page <= 1}
        onClick={() => go(page - 1)}
      >
        Previous
      </Button>
      <ul className={styles.pages}>
        {pagerPageList(page, count).map((item, index) =>
          item === 'gap' ? (
            <li key={`gap-${index}`} className={styles.gap} aria-hidden="true">
              …
            </li>
          ) : (
            <li key={item}>
              <button
                type="button"
                className={styles.page}
                aria-label={`Page ${item}`}
                aria-current={item === page ? 'page' : undefined}
                disabled={busy}
                onClick={() => go(item)}
              >
                {grouped.format(item)}
              </button>
            </li>
          ),
        )}
      </ul>
      <Button size="sm" variant="ghost" disabled={busy || page >= count} onClick={() => go(page + 1)}>
        Next
        <ChevronRight size={14} aria-hidden="true" />
      </Button>
      <span className={styles.range}>{pagerRangeText(page, pageSize, total, noun)}</span>
    </nav>
  );
}
