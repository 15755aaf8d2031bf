// One violation of the Security Center list, with its snapshot.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Dialog } from 'radix-ui';
import { Badge, toneOfColour } from '../kit/Badge';
import { Button } from '../kit/Button';
import { useObjectUrl } from '../kit/useObjectUrl';
import { loadActivityScreenshot } from '../audit/api';
import type { SecurityViolation } from './types';
import {
  autoReleaseText,
  isOutstanding,
  lockoutOff,
  severityBadge,
  timeText,
  timerOffered,
  violationTypePill,
} from './violations';
import styles from './SecurityCenter.module.css';

/** The darker text the light theme needs on red and amber pills. */
function deepTone(colour: string): string | undefined {
  if (colour === 'red') return styles.deepRed;
  if (colour === 'amber') return styles.deepAmber;
  return undefined;
}

type Shot = { state: 'loading' } | { state: 'failed' } | { state: 'loaded'; blob: Blob };

function Snapshot({ screenshotRef }: { screenshotRef: string }): ReactElement {
  const [shot, setShot] = useState<Shot>({ state: 'loading' });
  const [enlarged, setEnlarged] = useState(false);
  const url = useObjectUrl(shot.state === 'loaded' ? shot.blob : null);

  useEffect(() => {
    let current = true;
    setShot({ state: 'loading' });
    loadActivityScreenshot(screenshotRef).then(
      (blob) => current && setShot({ state: 'loaded', blob }),
      () => current && setShot({ state: 'failed' }),
    );
    return () => {
      current = false;
    };
  }, [screenshotRef]);

  if (shot.state === 'loading') return <p className={styles.quiet}>Loading snapshot…</p>;
  if (shot.state === 'failed' || !url) return <p className={styles.quiet}>Snapshot could not be loaded.</p>;
  return (
    <>
      <button
        type="button"
        className={styles.thumbButton}
        title="Click to enlarge the snapshot taken when the lock engaged"
        onClick={() => setEnlarged(true)}
      >
        <img src={url} alt="Snapshot taken at the moment of the tamper attempt" className={styles.thumb} />
      </button>
      <Dialog.Root open={enlarged} onOpenChange={setEnlarged}>
        <Dialog.Portal>
          <Dialog.Overlay className={styles.scrim} />
          <Dialog.Content
            className={styles.enlarged}
            aria-label="Tamper snapshot"
            aria-describedby={undefined}
            onClick={() => setEnlarged(false)}
          >
            <Dialog.Title className="ov-visually-hidden">Tamper snapshot</Dialog.Title>
            <img
              src={url}
              alt="Snapshot taken at the moment of the tamper attempt"
              className={styles.enlargedImage}
            />
          </Dialog.Content>
        </Dialog.Portal>
      </Dialog.Root>
    </>
  );
}

export interface ViolationItemProps {
  violation: SecurityViolation;
  now: number;
  onClear: (v: SecurityViolation) => void;
  onTimer: (v: SecurityViolation) => void;
}

export function ViolationItem({ violation: v, now, onClear, onTimer }: ViolationItemProps): ReactElement {
  const type = violationTypePill(v.type);
  const severity = severityBadge(v.severity);
  const outstanding = isOutstanding(v);
  const who = v.employeeName || v.windowsUser || 'Unidentified user';
  const when = [
    timeText(v.detectedUtc),
    v.windowsUser ? ` · ${v.windowsUser}` : '',
    v.screenshotRef ? '' : ' · no snapshot',
  ].join('');
  return (
    <li className={[styles.violation, outstanding ? '' : styles.cleared].join(' ')} data-testid="violation">
      <div className={styles.violationHead}>
        <div className={styles.violationTags}>
          <Badge tone={toneOfColour(type.colour)} className={deepTone(type.colour)}>
            {type.text}
          </Badge>
          {severity && <span className={styles[`text_${severity.colour}`]}>{severity.text}</span>}
          {v.source === 'Tolvane' && v.policyLabel && (
            <span className={styles.quiet}>by {v.policyLabel}</span>
          )}
          {outstanding && v.lockoutInEffect && (
            <Badge tone="danger" className={styles.deepRed}>
              LOCKED
            </Badge>
          )}
          {lockoutOff(v) && (
            <Badge
              tone="warning"
              className={styles.deepAmber}
              title="This violation would hold a full-screen notice, but Violation lockout is switched off for this machine."
            >
              LOCKOUT OFF
            </Badge>
          )}
          {outstanding && v.autoClearUtc && (
            <Badge
              tone="info"
              className={styles.deepBlue}
              title={`Auto-releases at ${timeText(v.autoClearUtc)}`}
            >
              AUTO-RELEASE {autoReleaseText(v.autoClearUtc, now)}
            </Badge>
          )}
          <span className={styles.who}>{who}</span>
        </div>
        <div className={styles.violationActions}>
          {outstanding ? (
            <>
              {timerOffered(v) && (
                <Button edits size="sm" onClick={() => onTimer(v)}>
                  Put a timer
                </Button>
              )}
              <Button
                edits
                size="sm"
                variant={v.lockoutInEffect ? 'primary' : 'secondary'}
                onClick={() => onClear(v)}
              >
                {v.lockoutInEffect ? 'Unfreeze' : 'Clear'}
              </Button>
            </>
          ) : (
            <span className={styles.quiet}>CLEARED {timeText(v.clearedUtc ?? '')}</span>
          )}
        </div>
      </div>
      <p className={styles.detail}>{v.detail || 'No further detail was reported.'}</p>
      {v.targetUrl && <p className={styles.quiet}>Site: {v.targetUrl}</p>}
      {v.targetApplication && <p className={styles.quiet}>Application: {v.targetApplication}</p>}
      <p className={styles.quiet}>{when}</p>
      {v.screenshotRef && <Snapshot screenshotRef={v.screenshotRef} />}
    </li>
  );
}
