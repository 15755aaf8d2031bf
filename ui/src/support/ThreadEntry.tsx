// One entry of a support thread, as both sides show it: the marker of a deleted conversation, the
// note of a deleted message, or a message bubble with its text, attachment and time.
import type { ReactElement, ReactNode } from 'react';
import { Trash2 } from 'lucide-react';
import { MessageAttachment, type FetchAttachment } from './MessageAttachment';
import type { SupportMessage } from './types';
import styles from './Support.module.css';

export function timeText(utc: string): string {
  return new Date(utc).toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' });
}

export function dateTimeText(utc: string): string {
  return new Date(utc).toLocaleString();
}

export interface ThreadEntryProps {
  message: SupportMessage;
  /** The reader's own message (right side). */
  mine: boolean;
  author: string;
  /** The deleted message's note; the employee's portal shows it without a time. */
  deletedNote: ReactNode;
  fetchFile: FetchAttachment;
  /** Extra controls of the bubble (the administrator's delete button). */
  actions?: ReactNode;
}

export function ThreadEntry({
  message,
  mine,
  author,
  deletedNote,
  fetchFile,
  actions,
}: ThreadEntryProps): ReactElement {
  if (message.deleted === 'Conversation') {
    return (
      <li className={styles.marker}>
        <span>
          <Trash2 size={12} aria-hidden="true" /> Conversation deleted by administrator ·{' '}
          {dateTimeText(message.createdUtc)}
        </span>
      </li>
    );
  }
  const side = mine ? styles.mine : styles.theirs;
  if (message.deleted === 'Message') {
    return (
      <li className={`${styles.row} ${side}`}>
        <p className={styles.deletedNote}>{deletedNote}</p>
      </li>
    );
  }
  return (
    <li className={`${styles.row} ${side}`}>
      <div className={styles.bubble}>
        <span className={styles.author}>{author}</span>
        {message.body !== '' && <p className={styles.body}>{message.body}</p>}
        {message.hasAttachment && <MessageAttachment message={message} fetchFile={fetchFile} />}
        <span className={styles.time}>
          {timeText(message.createdUtc)}
          {mine && message.read && ' · Read'}
        </span>
      </div>
      {actions}
    </li>
  );
}
