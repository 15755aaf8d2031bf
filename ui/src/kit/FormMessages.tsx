// The message boxes of the sign-in screens: information (a status) above error (an alert).
import { CircleAlert, Info } from 'lucide-react';
import type { ReactElement } from 'react';
import styles from './FormMessages.module.css';

export function Messages({ info, error }: { info?: string; error?: string }): ReactElement {
  return (
    <>
      <div role="status" className={info ? `${styles.box} ${styles.info}` : styles.empty}>
        {info && <Info size={16} aria-hidden="true" />}
        {info}
      </div>
      <div role="alert" className={error ? `${styles.box} ${styles.error}` : styles.empty}>
        {error && <CircleAlert size={16} aria-hidden="true" />}
        {error}
      </div>
    </>
  );
}
