// NoticeStrip: a one-line notice after an action. Success and info notices go by themselves after
// 6 seconds; an error stays until dismissed or replaced.
//   const [notice, setNotice] = useState<Notice | null>(null);
//   setNotice({ tone: 'success', text: 'Saved.' });
//   <NoticeStrip notice={notice} onDismiss={() => setNotice(null)} />
// Pass a new object to restart the timer even for the same text.
import { useEffect, useRef } from 'react';
import type { ReactElement } from 'react';
import { CircleAlert, CircleCheck, Info, X } from 'lucide-react';
import { IconButton } from './Button';
import styles from './NoticeStrip.module.css';

export type NoticeTone = 'success' | 'info' | 'error';

export interface Notice {
  tone: NoticeTone;
  text: string;
}

export const NOTICE_LIFETIME_MS = 6000;

const ICONS = { success: CircleCheck, info: Info, error: CircleAlert } as const;

export interface NoticeStripProps {
  notice: Notice | null;
  onDismiss: () => void;
  className?: string;
  /** How long a success or info notice stays, when a page asks for other than the usual. */
  lifetimeMs?: number;
}

export function NoticeStrip({
  notice,
  onDismiss,
  className,
  lifetimeMs = NOTICE_LIFETIME_MS,
}: NoticeStripProps): ReactElement | null {
  const dismissRef = useRef(onDismiss);
  useEffect(() => {
    dismissRef.current = onDismiss;
  });

  useEffect(() => {
    if (!notice || notice.tone === 'error') return undefined;
    const timer = window.setTimeout(() => dismissRef.current(), lifetimeMs);
    return () => window.clearTimeout(timer);
  }, [notice, lifetimeMs]);

  if (!notice) return null;
  const Icon = ICONS[notice.tone];
  return (
    <div
      role={notice.tone === 'error' ? 'alert' : 'status'}
      className={[styles.strip, styles[notice.tone], className].filter(Boolean).join(' ')}
    >
      <Icon size={18} className={styles.icon} aria-hidden="true" />
      <span className={styles.text} title={notice.text}>
        {notice.text}
      </span>
      <IconButton
        label="Dismiss"
        icon={<X size={16} />}
        size="sm"
        className={styles.dismiss}
        onClick={onDismiss}
      />
    </div>
  );
}
