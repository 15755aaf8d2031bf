// The red line a dialog shows when its action failed; announced as an alert.
import type { ReactElement } from 'react';
import { CircleAlert } from 'lucide-react';
import styles from './Dialog.module.css';

export function DialogError({ text }: { text: string | null }): ReactElement | null {
  if (!text) return null;
  return (
    <p role="alert" className={styles.error}>
      <CircleAlert size={16} aria-hidden="true" />
      <span>{text}</span>
    </p>
  );
}
