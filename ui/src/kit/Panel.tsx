// Panel: the kit's card surface. `glass` gives the frosted look used over the console background.
//   <Panel glass title="Virtual Machines" description="All enrolled machines" actions={<Button>Add VM</Button>}>
//     …content…
//   </Panel>
//   <Panel flush> <Table>…</Table> </Panel>   (no inner padding, for tables)
import type { HTMLAttributes, ReactElement, ReactNode } from 'react';
import styles from './Panel.module.css';

export interface PanelProps extends Omit<HTMLAttributes<HTMLElement>, 'title'> {
  title?: ReactNode;
  description?: ReactNode;
  actions?: ReactNode;
  glass?: boolean;
  flat?: boolean;
  /** Lifts on hover. */
  interactive?: boolean;
  /** No padding around the body. */
  flush?: boolean;
  as?: 'section' | 'div' | 'article';
}

export function Panel({
  title,
  description,
  actions,
  glass,
  flat,
  interactive,
  flush,
  as: Tag = 'section',
  className,
  children,
  ...rest
}: PanelProps): ReactElement {
  const classes = [
    styles.panel,
    glass ? styles.glass : '',
    flat ? styles.flat : '',
    interactive ? styles.interactive : '',
    className,
  ]
    .filter(Boolean)
    .join(' ');
  const hasHeader = title !== undefined || actions !== undefined;
  return (
    <Tag className={classes} {...rest}>
      {hasHeader && (
        <header className={styles.header}>
          <div className={styles.headerText}>
            {title !== undefined && <h2 className={styles.title}>{title}</h2>}
            {description !== undefined && <p className={styles.description}>{description}</p>}
          </div>
          {actions !== undefined && <div className={styles.actions}>{actions}</div>}
        </header>
      )}
      <div className={[styles.body, flush ? styles.flush : ''].filter(Boolean).join(' ')}>{children}</div>
    </Tag>
  );
}
