// The workspace's small options menus: a button named after the menu opening a list of actions.
// Arrow keys move through the actions and wrap; Escape or a click outside closes it.
import type { ReactElement } from 'react';
import { DropdownMenu } from 'radix-ui';
import { MoreHorizontal } from 'lucide-react';
import styles from './Workspace.module.css';

export interface OptionsAction {
  label: string;
  onSelect: () => void;
}

export function OptionsMenu({ label, actions }: { label: string; actions: OptionsAction[] }): ReactElement {
  return (
    <DropdownMenu.Root modal={false}>
      <DropdownMenu.Trigger className={styles.menuButton} aria-label={label} title={label}>
        <MoreHorizontal size={16} aria-hidden="true" />
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content className={styles.menu} align="end" sideOffset={6} loop>
          {actions.map((a) => (
            <DropdownMenu.Item key={a.label} className={styles.menuItem} onSelect={a.onSelect}>
              {a.label}
            </DropdownMenu.Item>
          ))}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}

/** A card of the workspace: title, options menu and body. */
export function Card({
  title,
  menu,
  className,
  children,
}: {
  title: string;
  menu?: ReactElement;
  className?: string;
  children: React.ReactNode;
}): ReactElement {
  return (
    <section className={`${styles.card} ${className ?? ''}`} aria-label={title}>
      <header className={styles.cardHead}>
        <h2 className={styles.cardTitle}>{title}</h2>
        {menu}
      </header>
      {children}
    </section>
  );
}
