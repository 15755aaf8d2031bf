// "Security Violations": the list with its summary strips, a quiet reload every 15 seconds (paused
// while a dialog is open), and the clear and timer actions.
import { useCallback, useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { RefreshCw } from 'lucide-react';
import { Button } from '../kit/Button';
import { Panel } from '../kit/Panel';
import { failureText } from '../kit/failure';
import { usePoller } from '../kit/usePoller';
import { useRequestGuard } from '../kit/useRequestGuard';
import { loadSecurityViolations } from './api';
import type { SecurityViolation } from './types';
import { ClearViolationDialog, LockTimerDialog } from './ViolationDialogs';
import { ViolationItem } from './ViolationItem';
import { summaryStrips } from './violations';
import styles from './SecurityCenter.module.css';

export const QUIET_RELOAD_MS = 15_000;

interface ListState {
  list: SecurityViolation[] | null;
  loading: boolean;
  error: string | null;
}

export function ViolationsPanel(): ReactElement {
  const [includeCleared, setIncludeCleared] = useState(false);
  const [state, setState] = useState<ListState>({ list: null, loading: true, error: null });
  const [clearing, setClearing] = useState<SecurityViolation | null>(null);
  const [timing, setTiming] = useState<SecurityViolation | null>(null);
  const [now, setNow] = useState(() => Date.now());
  const guard = useRequestGuard();

  const load = useCallback(() => {
    const ticket = guard.begin();
    setState({ list: null, loading: true, error: null });
    loadSecurityViolations({ includeCleared }).then(
      (list) => {
        if (!ticket.isCurrent()) return;
        setNow(Date.now());
        setState({ list, loading: false, error: null });
      },
      (caught: unknown) =>
        ticket.isCurrent() &&
        setState({
          list: null,
          loading: false,
          error: failureText(caught, 'Failed to load security violations.'),
        }),
    );
  }, [guard, includeCleared]);

  useEffect(load, [load]);

  const dialogOpen = clearing !== null || timing !== null;
  usePoller(
    () => {
      if (state.loading) return undefined;
      const ticket = guard.begin();
      return loadSecurityViolations({ includeCleared }).then(
        (list) => {
          if (!ticket.isCurrent()) return;
          setNow(Date.now());
          setState({ list, loading: false, error: null });
        },
        // A failed quiet reload leaves the last list as it was.
        () => undefined,
      );
    },
    QUIET_RELOAD_MS,
    { enabled: !dialogOpen, immediate: false },
  );

  const strips = state.list ? summaryStrips(state.list) : [];
  return (
    <Panel
      glass
      title="Security Violations"
      description="Reported by the monitoring agent and GitHub Guard on enrolled machines. A violation marked LOCKED is holding a full-screen notice on that employee’s screen — you can release it right away, or schedule it to lift itself after a set time. A machine whose Violation lockout policy is switched off shows no notice, and its violations are marked accordingly."
      actions={
        <div className={styles.listTools}>
          <label className={styles.tick}>
            <input
              type="checkbox"
              checked={includeCleared}
              aria-label="Include cleared violations"
              onChange={(e) => setIncludeCleared(e.target.checked)}
            />
            Include cleared
          </label>
          <Button size="sm" icon={<RefreshCw size={14} />} aria-label="Refresh violations" onClick={load}>
            Refresh
          </Button>
        </div>
      }
    >
      {strips.map((strip) => (
        <p key={strip.tone} role="status" className={[styles.strip, styles[`strip_${strip.tone}`]].join(' ')}>
          {strip.text}
        </p>
      ))}
      {state.loading ? (
        <p className={styles.quiet}>Loading violations...</p>
      ) : state.error !== null ? (
        <p role="alert" className={styles.listError}>
          {state.error} No list is shown rather than a stale one, because an out-of-date list here would read
          as “nothing outstanding”.
        </p>
      ) : state.list === null || state.list.length === 0 ? (
        <p className={styles.quiet}>
          {includeCleared
            ? 'No violations have ever been reported.'
            : 'Nothing outstanding. Every reported violation has been cleared.'}
        </p>
      ) : (
        <ul className={styles.violations} aria-label="Security violations">
          {state.list.map((v) => (
            <ViolationItem key={v.id} violation={v} now={now} onClear={setClearing} onTimer={setTiming} />
          ))}
        </ul>
      )}
      <ClearViolationDialog
        violation={clearing}
        onClose={() => setClearing(null)}
        onDone={() => {
          setClearing(null);
          load();
        }}
      />
      <LockTimerDialog
        violation={timing}
        onClose={() => setTiming(null)}
        onDone={() => {
          setTiming(null);
          load();
        }}
      />
    </Panel>
  );
}
