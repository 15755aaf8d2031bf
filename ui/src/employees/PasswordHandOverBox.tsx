// The one-time hand-over of a temporary password: shown once, copied, then gone with "Done".
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Check, Copy, KeyRound } from 'lucide-react';
import { Button } from '../kit/Button';
import styles from './Employees.module.css';

export const COPIED_MS = 1800;

export interface PasswordHandOverBoxProps {
  name: string;
  password: string;
  onDone: () => void;
}

export function PasswordHandOverBox({ name, password, onDone }: PasswordHandOverBoxProps): ReactElement {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return undefined;
    const timer = window.setTimeout(() => setCopied(false), COPIED_MS);
    return () => window.clearTimeout(timer);
  }, [copied]);

  const copy = (): void => {
    // A refused clipboard is ignored: the password stays on screen to be copied by hand.
    navigator.clipboard?.writeText(password).then(
      () => setCopied(true),
      () => {},
    );
  };

  return (
    <section className={styles.handOver} aria-label="Temporary password">
      <p className={styles.handOverTitle}>
        <KeyRound size={16} aria-hidden="true" /> Temporary password for {name}
      </p>
      <output className={styles.password} aria-label="Temporary password">
        {password}
      </output>
      <div className={styles.handOverActions}>
        <Button icon={copied ? <Check size={16} /> : <Copy size={16} />} onClick={copy}>
          {copied ? 'Copied' : 'Copy'}
        </Button>
        <Button variant="primary" onClick={onDone}>
          Done
        </Button>
      </div>
      <p className={styles.note}>
        Share this securely with the employee. It won&apos;t be shown again, and they&apos;ll be asked to set
        their own password on first sign-in.
      </p>
    </section>
  );
}
