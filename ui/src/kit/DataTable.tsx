// DataTable: a list page's table with its header and its state rows, so no page writes the
// loading / failed / empty cycle again.
//
//   <DataTable
//     label="Audit events" columns={COLUMNS} rows={list?.items ?? null} rowKey={(e) => e.id}
//     loading={loading} loadingLabel="Loading audit events" error={error}
//     empty="No audit events match this filter"
//     renderCells={(e) => <><td>…</td><td>…</td></>}
//   />
//
// A failure wins over loading, loading over the rows; `rows` null (nothing read yet) counts as loading.
// With `onRowOpen` every row is reachable with Tab and opens with Enter or a click.
// From a hundred rows on only the rows on screen are drawn; the arrow keys move between rows, and the
// table keeps its full row count for screen readers (`aria-rowcount`, `aria-rowindex`).
// `renderExpanded` (for rows that are not openable) adds a full-width row of details under a row; such
// a table draws every row, since a row's height then changes with what is open.
import { Fragment, useRef } from 'react';
import type { KeyboardEvent, MouseEvent, ReactElement, ReactNode } from 'react';
import { Spinner } from './Spinner';
import { Table, tableStyles } from './Table';
import { useRowKeys } from './useRowKeys';
import { useVirtualRows } from './useVirtualRows';

const INNER_CONTROLS = 'button, a, input, select, textarea, label, [role="button"]';

export interface DataTableProps<T> {
  label: string;
  columns: readonly string[];
  /** The rows to show; null while nothing has been read yet. */
  rows: readonly T[] | null;
  rowKey: (row: T) => string;
  /** The row's cells (`<td>`s). */
  renderCells: (row: T) => ReactNode;
  /** Replaces the rows with the loading row. */
  loading?: boolean;
  loadingLabel: string;
  /** Replaces everything with the failure row. */
  error?: string | null;
  /** Shown when there are no rows; null shows no row at all. */
  empty: ReactNode;
  /** Marks the table busy while rows already shown are being refreshed. */
  busy?: boolean;
  /** Makes each row focusable; Enter or a click opens it. */
  onRowOpen?: (row: T) => void;
  /** The accessible name of an openable row. */
  rowLabel?: (row: T) => string;
  compact?: boolean;
  /** Marks rows, for example the one whose details are open. */
  rowClassName?: (row: T) => string | undefined;
  /** A row's usual height in pixels, for the rows not drawn yet. */
  rowHeight?: number;
  /** An area under the row spanning all columns (its details), or null when closed. */
  renderExpanded?: (row: T) => ReactNode | null;
}

export function DataTable<T>({
  label,
  columns,
  rows,
  rowKey,
  renderCells,
  loading = false,
  loadingLabel,
  error = null,
  empty,
  busy,
  onRowOpen,
  rowLabel,
  compact,
  rowClassName,
  rowHeight,
  renderExpanded,
}: DataTableProps<T>): ReactElement {
  const bodyRef = useRef<HTMLTableSectionElement>(null);
  const showsRows = !error && !loading && rows !== null && rows.length > 0;
  const count = showsRows ? rows.length : 0;
  const list = useVirtualRows({
    count,
    estimateSize: rowHeight ?? (compact ? 41 : 49),
    anchor: bodyRef,
    from: renderExpanded ? Infinity : undefined,
  });
  const onKeyDown = useRowKeys({ count, container: bodyRef, scrollToIndex: list.scrollToIndex });

  const state = (content: ReactNode, className: string | undefined): ReactElement => (
    <tr>
      <td colSpan={columns.length} className={className}>
        {content}
      </td>
    </tr>
  );

  let body: ReactNode;
  if (error) body = state(error, tableStyles.failedCell);
  else if (loading || rows === null) body = state(<Spinner label={loadingLabel} />, tableStyles.stateCell);
  else if (rows.length === 0) body = empty === null ? null : state(empty, tableStyles.stateCell);
  else {
    const drawRow = (row: T, index: number): ReactElement => {
      const position = { 'data-index': index, 'aria-rowindex': index + 2 };
      if (!onRowOpen) {
        const expanded = renderExpanded?.(row) ?? null;
        if (expanded !== null) {
          return (
            <Fragment key={rowKey(row)}>
              <tr className={rowClassName?.(row)} {...position}>
                {renderCells(row)}
              </tr>
              <tr className={rowClassName?.(row)}>
                <td colSpan={columns.length}>{expanded}</td>
              </tr>
            </Fragment>
          );
        }
        return (
          <tr key={rowKey(row)} className={rowClassName?.(row)} {...position}>
            {renderCells(row)}
          </tr>
        );
      }
      const open = (): void => onRowOpen(row);
      const onClick = (e: MouseEvent<HTMLTableRowElement>): void => {
        // A control inside the row does its own thing, not the row's.
        if (e.target instanceof Element && e.target.closest(INNER_CONTROLS)) return;
        open();
      };
      const onKeyDown = (e: KeyboardEvent<HTMLTableRowElement>): void => {
        // Only the row itself: Enter on a button inside the row is that button's.
        if (e.key === 'Enter' && e.target === e.currentTarget) {
          e.preventDefault();
          open();
        }
      };
      return (
        <tr
          key={rowKey(row)}
          {...position}
          tabIndex={0}
          aria-label={rowLabel?.(row)}
          className={[tableStyles.openable, rowClassName?.(row)].filter(Boolean).join(' ')}
          onClick={onClick}
          onKeyDown={onKeyDown}
        >
          {renderCells(row)}
        </tr>
      );
    };
    const spacer = (height: number, key: string): ReactElement | null =>
      height > 0 ? (
        <tr key={key} aria-hidden="true" className={tableStyles.spacer}>
          <td colSpan={columns.length} style={{ height, padding: 0, border: 0 }} />
        </tr>
      ) : null;
    body = list.enabled ? (
      <>
        {spacer(list.before, 'before')}
        {list.items.map((item) => drawRow(rows[item.index]!, item.index))}
        {spacer(list.after, 'after')}
      </>
    ) : (
      rows.map(drawRow)
    );
  }

  return (
    <Table
      aria-label={label}
      aria-busy={busy || undefined}
      aria-rowcount={showsRows && !renderExpanded ? rows.length + 1 : undefined}
      compact={compact}
    >
      <thead>
        <tr aria-rowindex={showsRows ? 1 : undefined}>
          {columns.map((c, i) => (
            <th key={i} scope="col">
              {c}
            </th>
          ))}
        </tr>
      </thead>
      <tbody ref={bodyRef} onKeyDown={onKeyDown}>
        {body}
      </tbody>
    </Table>
  );
}
