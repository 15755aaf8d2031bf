// Table: the kit's data table look. Write ordinary <thead>/<tbody>/<tr>/<th>/<td> inside;
// the wrapper scrolls sideways on narrow windows and keeps the header row sticky.
//   <Table aria-label="Virtual machines"> <thead>…</thead> <tbody>…</tbody> </Table>
// Cell helpers: className={tableStyles.num | .mono | .muted | .checkCell | .actionsCell};
// a row with aria-selected="true" or data-selected="true" is drawn selected.
import type { ReactElement, TableHTMLAttributes } from 'react';
import styles from './Table.module.css';

export const tableStyles = styles;

export interface TableProps extends TableHTMLAttributes<HTMLTableElement> {
  compact?: boolean;
  wrapperClassName?: string;
}

export function Table({ compact, wrapperClassName, className, children, ...rest }: TableProps): ReactElement {
  return (
    <div className={[styles.wrap, wrapperClassName].filter(Boolean).join(' ')}>
      <table
        className={[styles.table, compact ? styles.compact : '', className].filter(Boolean).join(' ')}
        {...rest}
      >
        {children}
      </table>
    </div>
  );
}
