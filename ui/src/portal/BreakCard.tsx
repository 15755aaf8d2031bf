// The break card: take a break of a chosen length, or watch the running one and end it.
import { useId, useState } from 'react';
import type { ReactElement } from 'react';
import { Coffee } from 'lucide-react';
import { Button } from '../kit/Button';
import { Card, OptionsMenu } from './OptionsMenu';
import { breakLine, breakProgress, timerText } from './formats';
import type { BreakState } from './useBreakState';
import { useNow } from './useNow';
import styles from './Workspace.module.css';

const LENGTHS = [5, 15, 30, 60];

export function BreakCard({ state }: { state: BreakState }): ReactElement {
  const [minutes, setMinutes] = useState(15);
  const now = useNow(1000, state.onBreak);
  const groupId = useId();
  const running = state.onBreak ? state.active : null;
  const progress = running
    ? breakProgress(running.startedUtc, running.plannedDurationSeconds || minutes * 60, now)
    : null;

  return (
    <Card
      title="Break"
      menu={
        <OptionsMenu
          label="Break options"
          actions={[{ label: 'Refresh status', onSelect: () => void state.refresh() }]}
        />
      }
    >
      {progress ? (
        <div className={styles.breakBody}>
          <p className={styles.strong}>You are on a break.</p>
          <p className={styles.timer} role="timer" aria-label="Time on break">
            {timerText(progress.elapsedSeconds)}
          </p>
          <div
            className={`${styles.progress} ${progress.over ? styles.progressOver : ''}`}
            role="progressbar"
            aria-label="Break time used"
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={Math.round(progress.fraction * 100)}
          >
            <span style={{ width: `${progress.fraction * 100}%` }} />
          </div>
          <p className={progress.over ? styles.overText : styles.muted}>{breakLine(progress)}</p>
          <Button variant="primary" busy={state.busy} busyLabel="Ending…" onClick={() => void state.stop()}>
            End Break
          </Button>
        </div>
      ) : (
        <div className={styles.breakBody}>
          <p className={styles.strong}>You are currently working.</p>
          <p className={styles.muted}>Take a break to stay fresh and productive.</p>
          <fieldset className={styles.lengths}>
            <legend className={styles.srOnly}>Break length</legend>
            {LENGTHS.map((m) => (
              <label key={m} className={`${styles.lengthChip} ${minutes === m ? styles.lengthChosen : ''}`}>
                <input
                  type="radio"
                  name={groupId}
                  value={m}
                  checked={minutes === m}
                  onChange={() => setMinutes(m)}
                />
                {m}m
              </label>
            ))}
          </fieldset>
          <Button
            variant="primary"
            icon={<Coffee size={16} />}
            busy={state.busy}
            busyLabel="Starting…"
            disabled={!state.loaded && !state.error}
            onClick={() => void state.begin(minutes)}
          >
            Take a Break
          </Button>
        </div>
      )}
      {state.error && (
        <p className={styles.error} role="alert">
          {state.error}
        </p>
      )}
      <p className={styles.script} aria-hidden="true">
        Recharge <span>to do your best</span>
      </p>
    </Card>
  );
}
