// The tabs view's "Open VM" menu of the machines not open yet. A large estate has thousands of them: past
// a few dozen the menu starts with a search field and lists only the first matches, so opening it never
// draws ten thousand items.
import { useMemo, useRef, useState, type KeyboardEvent, type ReactElement } from 'react';
import { DropdownMenu } from 'radix-ui';
import { Plus } from 'lucide-react';
import type { WorkstationRow } from '../workstations/types';
import { statusColour } from '../workstations/status';
import styles from './TabsView.module.css';

/** The most items the menu lists; more than this and it searches. */
export const MENU_LIMIT = 50;

function matching(rows: readonly WorkstationRow[], term: string): { shown: WorkstationRow[]; count: number } {
  const shown: WorkstationRow[] = [];
  let count = 0;
  for (const row of rows) {
    if (term && !row.vm.toLowerCase().includes(term) && !row.employee.toLowerCase().includes(term)) continue;
    count++;
    if (shown.length < MENU_LIMIT) shown.push(row);
  }
  return { shown, count };
}

export interface OpenVmMenuProps {
  /** The machines not open as tabs, in list order. */
  rows: readonly WorkstationRow[];
  onOpen: (id: string) => void;
}

export function OpenVmMenu({ rows, onOpen }: OpenVmMenuProps): ReactElement {
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState('');
  const searchField = useRef<HTMLInputElement>(null);
  const content = useRef<HTMLDivElement>(null);
  const searches = rows.length > MENU_LIMIT;
  const term = query.trim().toLowerCase();
  // Only while open: the estate's pushes need not filter a closed menu.
  const { shown, count } = useMemo(
    () => (open ? matching(rows, searches ? term : '') : { shown: [], count: 0 }),
    [open, rows, searches, term],
  );

  const onOpenChange = (next: boolean): void => {
    setOpen(next);
    if (!next) setQuery('');
  };
  const onSearchKey = (e: KeyboardEvent<HTMLInputElement>): void => {
    if (e.key === 'ArrowDown') {
      e.preventDefault();
      content.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus();
    } else if (e.key !== 'Escape' && e.key !== 'Tab') {
      // Typing belongs to the field, not to the menu's jump-to-item search.
      e.stopPropagation();
    }
  };

  return (
    <DropdownMenu.Root open={open} onOpenChange={onOpenChange} modal={false}>
      <DropdownMenu.Trigger className={styles.openVm}>
        <Plus size={14} aria-hidden="true" />
        Open VM
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          ref={content}
          className={styles.menu}
          align="start"
          sideOffset={6}
          // The menu focuses itself as it opens (and when the pointer leaves an item); a searching menu
          // hands that focus to its field.
          onFocus={(e) => {
            if (searches && e.target === e.currentTarget) searchField.current?.focus();
          }}
        >
          {searches && (
            <div className={styles.menuSearch}>
              <input
                ref={searchField}
                type="search"
                aria-label="Search VMs to open"
                placeholder="Search VMs…"
                value={query}
                onChange={(e) => setQuery(e.target.value)}
                onKeyDown={onSearchKey}
              />
              <p className={styles.menuNote} role="status">
                {count > shown.length
                  ? `Showing ${shown.length} of ${count.toLocaleString('en')} — type to narrow`
                  : count === 0
                    ? 'No VMs match'
                    : `${count} ${count === 1 ? 'VM' : 'VMs'}`}
              </p>
            </div>
          )}
          {shown.map((row) => (
            <DropdownMenu.Item key={row.id} className={styles.item} onSelect={() => onOpen(row.id)}>
              <span className={styles.dot} data-colour={statusColour(row.status)} aria-hidden="true" />
              <span className={styles.itemName}>{row.vm}</span>
              <span className={styles.itemEmployee}>{row.employee}</span>
            </DropdownMenu.Item>
          ))}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
