// The consent panel: the three capabilities that run only with the employee's consent.
import { useState } from 'react';
import type { ReactElement } from 'react';
import { Button } from '../kit/Button';
import { failureText } from '../kit/failure';
import { loadEmployeeProfile } from '../session/employeeAuth';
import type { EmployeeProfile } from '../session/types';
import { OptionsMenu } from './OptionsMenu';
import { setConsent } from './workspaceApi';
import type { ConsentKind } from './types';
import styles from './Workspace.module.css';

export const CONSENTS: readonly {
  kind: ConsentKind;
  label: string;
  field: 'audioConsentGrantedUtc' | 'remoteControlConsentGrantedUtc' | 'microphoneConsentGrantedUtc';
  description: string;
}[] = [
  {
    kind: 'audio',
    label: 'Audio (two-way)',
    field: 'audioConsentGrantedUtc',
    description:
      "Lets an authorized administrator listen to this machine's audio during a live monitoring session, and speak to it through its speakers. Both directions are covered by this one consent.",
  },
  {
    kind: 'remoteControl',
    label: 'Remote control',
    field: 'remoteControlConsentGrantedUtc',
    description:
      "Lets an authorized administrator move this machine's mouse and use its keyboard during a live monitoring session.",
  },
  {
    kind: 'microphone',
    label: 'Microphone (voice call)',
    field: 'microphoneConsentGrantedUtc',
    description:
      "Lets an authorized administrator start a two-way voice call that opens this machine's microphone. Even with this granted, the microphone stays off until you actively accept a call — you are shown a prompt each time and can hang up or mute at any point.",
  },
];

function ConsentRow({
  consent,
  profile,
  onProfileChange,
}: {
  consent: (typeof CONSENTS)[number];
  profile: EmployeeProfile;
  onProfileChange: (p: EmployeeProfile) => void;
}): ReactElement {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const grantedUtc = profile[consent.field];
  const granted = Boolean(grantedUtc);
  const lower = consent.label.toLowerCase();

  const toggle = async (): Promise<void> => {
    setBusy(true);
    setError(null);
    try {
      onProfileChange(await setConsent(consent.kind, !granted));
    } catch (caught) {
      setError(failureText(caught, 'Failed to update your consent.'));
    } finally {
      setBusy(false);
    }
  };
  const refresh = (): void => {
    loadEmployeeProfile().then(onProfileChange, () => undefined);
  };

  return (
    <li className={styles.consentRow}>
      <div className={styles.consentText}>
        <h3 className={styles.subTitle}>{consent.label}</h3>
        <p className={styles.muted}>{consent.description}</p>
        {grantedUtc && <p className={styles.small}>Granted {new Date(grantedUtc).toLocaleString()}</p>}
        {error && (
          <p className={styles.error} role="alert">
            {error}
          </p>
        )}
      </div>
      <div className={styles.consentSide}>
        <span className={granted ? styles.chipGreen : styles.chip}>
          {granted ? 'Consented' : 'Not consented'}
        </span>
        <OptionsMenu
          label={`${consent.label} options`}
          actions={[{ label: 'Refresh status', onSelect: refresh }]}
        />
        <Button
          size="sm"
          variant={granted ? 'secondary' : 'primary'}
          busy={busy}
          busyLabel="Saving…"
          onClick={() => void toggle()}
        >
          {granted ? 'Withdraw' : 'Grant'} {lower} consent
        </Button>
      </div>
    </li>
  );
}

export function ConsentPanel({
  profile,
  onProfileChange,
}: {
  profile: EmployeeProfile;
  onProfileChange: (p: EmployeeProfile) => void;
}): ReactElement {
  return (
    <section className={styles.card} aria-labelledby="consent-title">
      <h2 id="consent-title" className={styles.cardTitle}>
        Monitoring consent
      </h2>
      <p>
        Three capabilities run only with your explicit consent, and only while your organization has also
        enabled them. You can withdraw any of them at any time, even if your organization leaves it switched
        on.
      </p>
      <p className={styles.notice}>
        <strong>How quickly it takes effect.</strong> A new session is refused straight away. A session
        already running stops at this machine’s next policy check, which is at most five minutes — and it
        stops there too if the machine cannot reach the server at all. If you need it to stop this instant,
        close the session from your side or disconnect the machine from the network.
      </p>
      <ul className={styles.consentList}>
        {CONSENTS.map((c) => (
          <ConsentRow key={c.kind} consent={c} profile={profile} onProfileChange={onProfileChange} />
        ))}
      </ul>
    </section>
  );
}
