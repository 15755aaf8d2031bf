// The left column of the Messages page: search and one entry per employee account.
import { useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { Search } from 'lucide-react';
import { TextField } from '../kit/Field';
import type { ConversationEntry } from '../support/types';
import { lastLine, matchingConversations } from './conversations';
import styles from './Messages.module.css';

export interface ConversationListProps {
  list: readonly ConversationEntry[] | null;
  openId: string | null;
  onOpen: (employeeId: string) => void;
}

export function ConversationList({ list, openId, onOpen }: ConversationListProps): ReactElement {
  const [query, setQuery] = useState('');
  const shown = useMemo(() => (list ? matchingConversations(list, query) : []), [list, query]);

  return (
    <nav className={styles.list} aria-label="Conversations">
      <TextField
        label="Search employees"
        hideLabel
        placeholder="Search employees…"
        icon={<Search size={16} aria-hidden="true" />}
        value={query}
        onChange={(e) => setQuery(e.target.value)}
      />
      {list === null ? (
        <p className={styles.muted} role="status">
          Loading…
        </p>
      ) : list.length === 0 ? (
        <p className={styles.muted}>
          No employee accounts yet. Create one on the Employees page to message them here.
        </p>
      ) : shown.length === 0 ? (
        <p className={styles.muted}>No employee matches &quot;{query.trim()}&quot;.</p>
      ) : (
        <ul className={styles.entries}>
          {shown.map((c) => {
            const line = lastLine(c);
            const open = c.employeeId === openId;
            return (
              <li key={c.employeeId}>
                <button
                  type="button"
                  className={open ? `${styles.entry} ${styles.entryOpen}` : styles.entry}
                  aria-current={open ? 'true' : undefined}
                  onClick={() => onOpen(c.employeeId)}
                >
                  <span className={styles.entryTop}>
                    <span className={styles.entryName}>{c.employeeName}</span>
                    {c.unreadForAdmin > 0 && (
                      <span className={styles.unread} aria-label={`${c.unreadForAdmin} unread`}>
                        {c.unreadForAdmin}
                      </span>
                    )}
                  </span>
                  {line === null ? (
                    <em className={styles.entryLine}>No messages yet — start the conversation</em>
                  ) : (
                    <span className={styles.entryLine}>{line}</span>
                  )}
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </nav>
  );
}
