// The security posture: how many controls the service really enforces, and each control with its facts.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { ChevronDown, ChevronRight, ShieldAlert } from 'lucide-react';
import { Badge, toneOfColour } from '../kit/Badge';
import { Panel } from '../kit/Panel';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { loadSecurityPosture } from './api';
import type { PostureControl, PostureFact } from './types';
import { controlStatePill, postureSentence, timeText } from './violations';
import styles from './SecurityCenter.module.css';

const COUNT_UP_MS = 700;

/** Counts from 0 to `target` once; shows the value at once when motion is unwanted. */
function useCountUp(target: number): number {
  const [shown, setShown] = useState(0);
  useEffect(() => {
    const still = window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? true;
    if (still || target <= 0 || typeof requestAnimationFrame !== 'function') {
      setShown(target);
      return undefined;
    }
    let frame = 0;
    const start = performance.now();
    const step = (now: number): void => {
      const t = Math.min(1, (now - start) / COUNT_UP_MS);
      setShown(Math.round(target * t));
      if (t < 1) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [target]);
  return shown;
}

function factClass(fact: PostureFact): string {
  if (fact.ok === false) return styles.factBad!;
  if (fact.ok === true) return styles.factGood!;
  return styles.factUnknown!;
}

function ControlRow({
  control,
  open,
  onToggle,
}: {
  control: PostureControl;
  open: boolean;
  onToggle: () => void;
}): ReactElement {
  const pill = controlStatePill(control.state);
  const bodyId = `control-${control.key}`;
  return (
    <li className={styles.control}>
      <button
        type="button"
        className={styles.controlHead}
        aria-expanded={open}
        aria-controls={open ? bodyId : undefined}
        onClick={onToggle}
      >
        {open ? <ChevronDown size={16} aria-hidden="true" /> : <ChevronRight size={16} aria-hidden="true" />}
        <span className={styles.controlLabel}>{control.label}</span>
        <Badge tone={toneOfColour(pill.colour)}>{pill.text}</Badge>
      </button>
      {open && (
        <div id={bodyId} className={styles.controlBody}>
          <p>{control.summary}</p>
          {control.facts.length > 0 && (
            <dl className={styles.facts}>
              {control.facts.map((fact, i) => (
                <div key={`${fact.label}-${i}`} className={styles.fact}>
                  <dt>{fact.label}</dt>
                  <dd className={factClass(fact)}>{fact.value}</dd>
                </div>
              ))}
            </dl>
          )}
        </div>
      )}
    </li>
  );
}

export function PosturePanel(): ReactElement {
  const posture = useGuardedLoad(loadSecurityPosture, 'Failed to load the security posture.');
  const [openKey, setOpenKey] = useState<string | null>(null);
  const enforced = useCountUp(posture.data?.enforcedCount ?? 0);

  if (posture.loading) return <p className={styles.quiet}>Reading the security posture from the API...</p>;
  if (posture.error !== null || posture.data === null) {
    return (
      <div role="alert" className={styles.postureFailure}>
        <ShieldAlert size={20} aria-hidden="true" />
        <div>
          <strong>Security posture unavailable</strong>
          <p>
            {posture.error} Nothing is shown below rather than a cached or assumed result: an unverified
            control must not be presented as an active one.
          </p>
        </div>
      </div>
    );
  }
  const report = posture.data;
  return (
    <div className={styles.postureGrid}>
      <Panel glass className={styles.verified}>
        <p className={styles.kicker}>VERIFIED CONTROLS</p>
        <p className={styles.figure} aria-label={`${report.enforcedCount} / ${report.totalCount}`}>
          <span className={styles.figureBig}>{enforced}</span>
          <span className={styles.figureTotal}> / {report.totalCount}</span>
        </p>
        <p>{postureSentence(report.controls)}</p>
        <p className={styles.quiet}>Read from the API at {timeText(report.generatedUtc)}</p>
      </Panel>
      <Panel
        glass
        title="Security Controls"
        description="Reported by the backend. These are not switches: this page describes what the system does, it does not configure it."
      >
        <ul className={styles.controls}>
          {report.controls.map((control) => (
            <ControlRow
              key={control.key}
              control={control}
              open={openKey === control.key}
              onToggle={() => setOpenKey((key) => (key === control.key ? null : control.key))}
            />
          ))}
        </ul>
      </Panel>
    </div>
  );
}
