// "Security Center": the posture the service reports, the violations with their lockouts, and the
// statement of what the monitoring does and does not do.
import type { ReactElement } from 'react';
import { Panel } from '../kit/Panel';
import { PosturePanel } from './PosturePanel';
import { ViolationsPanel } from './ViolationsPanel';
import styles from './SecurityCenter.module.css';

export function SecurityCenterPage(): ReactElement {
  return (
    <div className={styles.page}>
      <h1 className={styles.title}>Security Center</h1>
      <PosturePanel />
      <ViolationsPanel />
      <Panel glass title="Version 1 — Disclosed, Consent-Gated Monitoring">
        <p className={styles.statement}>
          Orvalis is designed exclusively for authorized, transparent monitoring of company-provided virtual
          machines. Screen viewing is the default; sessions may be <strong>recorded</strong> to the server,
          and periodic task <strong>screenshots</strong> taken, when the owner enables those policies. Two
          further capabilities — <strong>two-way audio (listen and talk)</strong> <strong>and</strong>{' '}
          <strong>remote mouse and keyboard control</strong> — run only with the owner&apos;s policy enabled
          and the employee&apos;s own consent, granted from their portal and withdrawable at any time; the
          gate is enforced at the server on every session. Audio captures the machine&apos;s own output only —
          its microphone is never opened. File transfer, clipboard access, webcam capture, audio recording to
          disk, and hidden or stealth monitoring remain <strong>absent</strong> from the agent and the
          protocol — not features that happen to be switched off.
        </p>
      </Panel>
    </div>
  );
}
