// The search palette over the workspace's pages and actions. Ctrl+K / Cmd+K anywhere opens it.
import { useEffect, useId, useRef, useState } from 'react';
import type { KeyboardEvent, ReactElement } from 'react';
import { Search } from 'lucide-react';
import { searchMatches, type SearchEntry } from './search';
import styles from './Workspace.module.css';

const isMac = (): boolean => /Mac|iPhone|iPad/i.test(navigator.platform || navigator.userAgent);

export function SearchPalette({ onChoose }: { onChoose: (entry: SearchEntry) => void }): ReactElement {
  const [query, setQuery] = useState('');
  const [open, setOpen] = useState(false);
  const [selected, setSelected] = useState(0);
  const field = useRef<HTMLInputElement>(null);
  const box = useRef<HTMLDivElement>(null);
  const listId = useId();
  const matches = searchMatches(query);

  useEffect(() => {
    const onKey = (e: globalThis.KeyboardEvent): void => {
      if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'k') {
        e.preventDefault();
        field.current?.focus();
        setOpen(true);
      }
    };
    const onDown = (e: MouseEvent): void => {
      if (box.current && !box.current.contains(e.target as Node)) setOpen(false);
    };
    window.addEventListener('keydown', onKey);
    document.addEventListener('mousedown', onDown);
    return () => {
      window.removeEventListener('keydown', onKey);
      document.removeEventListener('mousedown', onDown);
    };
  }, []);

  const choose = (entry: SearchEntry | undefined): void => {
    if (!entry) return;
    setOpen(false);
    setQuery('');
    setSelected(0);
    field.current?.blur();
    onChoose(entry);
  };

  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>): void => {
    if (e.key === 'ArrowDown') {
      e.preventDefault();
      if (!open) setOpen(true);
      else setSelected((s) => Math.min(s + 1, matches.length - 1));
    } else if (e.key === 'ArrowUp') {
      e.preventDefault();
      setSelected((s) => Math.max(s - 1, 0));
    } else if (e.key === 'Enter') {
      e.preventDefault();
      if (open) choose(matches[selected]);
    } else if (e.key === 'Escape') {
      setOpen(false);
    }
  };

  const expanded = open;
  const optionId = (i: number): string => `${listId}-${i}`;
  return (
    <div className={styles.search} ref={box}>
      <Search size={16} aria-hidden="true" className={styles.searchIcon} />
      <input
        ref={field}
        type="search"
        role="combobox"
        aria-label="Search pages and actions"
        aria-expanded={expanded}
        aria-controls={listId}
        aria-autocomplete="list"
        aria-activedescendant={expanded && matches.length > 0 ? optionId(selected) : undefined}
        placeholder="Search anything..."
        value={query}
        onChange={(e) => {
          setQuery(e.target.value);
          setSelected(0);
          setOpen(true);
        }}
        onFocus={() => setOpen(true)}
        onKeyDown={onKeyDown}
      />
      <kbd className={styles.kbd} aria-hidden="true">
        {isMac() ? '⌘K' : 'Ctrl K'}
      </kbd>
      {expanded && (
        <div className={styles.searchList}>
          {matches.length === 0 ? (
            <p className={styles.noMatch} role="status">
              Nothing matches “{query.trim()}”.
            </p>
          ) : null}
          <ul id={listId} role="listbox" aria-label="Pages and actions" hidden={matches.length === 0}>
            {matches.map((m, i) => (
              <li
                key={m.label}
                id={optionId(i)}
                role="option"
                aria-selected={i === selected}
                className={i === selected ? styles.optionSelected : styles.option}
                onMouseEnter={() => setSelected(i)}
                onMouseDown={(e) => {
                  e.preventDefault();
                  choose(m);
                }}
              >
                <span>{m.label}</span>
                <span className={styles.hint}>{m.hint}</span>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
