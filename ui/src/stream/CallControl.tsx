// The microphone call with the employee: ring, talk, hang up.
import { Phone, PhoneOff, X } from 'lucide-react';
import type { ReactElement } from 'react';
import type { CallState } from './sessionState';
import { Tip } from './Tip';
import styles from './CallControl.module.css';

export interface CallControlProps {
  call: CallState;
  connected: boolean;
  employeeMuted: boolean;
  status: string | null;
  onStart(): void;
  onEnd(): void;
}

export function CallControl({
  call,
  connected,
  employeeMuted,
  status,
  onStart,
  onEnd,
}: CallControlProps): ReactElement {
  return (
    <div className={styles.call}>
      <div className={styles.row}>
        {call === 'idle' && (
          <button
            type="button"
            className={styles.start}
            aria-label="Start voice call"
            disabled={!connected}
            onClick={onStart}
          >
            <Phone size={16} aria-hidden="true" /> Voice call
          </button>
        )}
        {call === 'ringing' && (
          <>
            <span className={styles.ringing}>Calling…</span>
            <button type="button" className={styles.end} aria-label="Cancel call" onClick={onEnd}>
              <X size={16} aria-hidden="true" />
            </button>
          </>
        )}
        {call === 'connected' && (
          <>
            <span className={styles.onCall}>On call</span>
            {employeeMuted && (
              <Tip text="The employee has muted their microphone">
                <span className={styles.muted} tabIndex={0}>
                  Employee muted
                </span>
              </Tip>
            )}
            <button type="button" className={styles.end} aria-label="Hang up" onClick={onEnd}>
              <PhoneOff size={16} aria-hidden="true" />
            </button>
          </>
        )}
      </div>
      {status && (
        <p className={styles.status} role="status">
          {status}
        </p>
      )}
    </div>
  );
}
