// The drawer's Overview tab: agent setup, the machine's details, security, the uninstall password and the
// Danger Zone (the last two for Super Administrators only).
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Check, X } from 'lucide-react';
import { SERVICE_ORIGIN } from '../service/constants';
import { Button } from '../kit/Button';
import { failureText } from '../kit/failure';
import type { WorkstationRow } from '../workstations/types';
import { deleteVirtualMachine } from '../workstations/api';
import { CopyButton } from './CopyButton';
import { Section } from './Section';
import { UninstallPassword } from './UninstallPassword';
import type { DrawerState } from './useDrawerState';
import styles from './WorkstationDrawer.module.css';

export interface OverviewTabProps {
  row: WorkstationRow;
  state: DrawerState;
  superAdmin: boolean;
  onDeleted: () => void;
}

export function OverviewTab({ row, state, superAdmin, onDeleted }: OverviewTabProps): ReactElement {
  const { ensurePasswordLoaded } = state;
  useEffect(() => {
    if (superAdmin) ensurePasswordLoaded();
  }, [superAdmin, ensurePasswordLoaded]);

  return (
    <>
      <AgentSetup row={row} state={state} />
      <Section title="VM SPECIFICATIONS">
        <dl className={styles.facts}>
          <Fact label="VM Name" value={row.vm} />
          <Fact label="VM ID" value={row.vmId} mono />
          <Fact label="Tailscale IP" value={row.ip} mono />
          <Fact label="Operating System" value={row.os} />
          <Fact label="Agent Version" value={row.agent} mono />
          <Fact label="Department" value={row.dept} />
          <Fact label="Last Heartbeat" value={row.hb} />
          <Fact label="Last Seen" value={row.lastSeen} />
        </dl>
      </Section>
      <Section title="SECURITY">
        <ul className={styles.checks}>
          <SecurityRow label="Connection Encryption" value="TLS" ok />
          <SecurityRow label="Private Network" value="Tailscale VPN" ok />
          <SecurityRow label="Stream Type" value="View · audio/control on consent" ok />
          <SecurityRow
            label="Agent Authentication"
            value={row.status === 'connected' ? 'Verified' : 'Unavailable'}
            ok={row.status === 'connected'}
          />
        </ul>
      </Section>
      {superAdmin && <UninstallPassword state={state} />}
      {superAdmin && <DangerZone row={row} state={state} onDeleted={onDeleted} />}
    </>
  );
}

function Fact({ label, value, mono }: { label: string; value: string; mono?: boolean }): ReactElement {
  return (
    <div className={styles.fact}>
      <dt>{label}</dt>
      <dd className={mono ? styles.mono : undefined}>{value}</dd>
    </div>
  );
}

function SecurityRow({ label, value, ok }: { label: string; value: string; ok: boolean }): ReactElement {
  return (
    <li className={styles.check}>
      <span>{label}</span>
      <span className={ok ? styles.ok : styles.bad}>
        {value}
        {ok ? <Check size={14} aria-label="yes" /> : <X size={14} aria-label="no" />}
      </span>
    </li>
  );
}

function AgentSetup({ row, state }: { row: WorkstationRow; state: DrawerState }): ReactElement {
  const { token } = state;
  return (
    <Section title="AGENT SETUP">
      <Button
        edits
        variant="primary"
        size="sm"
        busy={state.generating}
        busyLabel="Generating…"
        onClick={() => void state.generateToken()}
      >
        Generate enrollment token
      </Button>
      {!token && row.enrollmentState === 'Enrolled' && (
        <p className={styles.note}>
          This VM already has an agent installed. Generating a token does not disturb it — its key is only
          replaced when a machine actually redeems the token during setup.
        </p>
      )}
      {state.tokenError && (
        <p className={styles.error} role="alert">
          {state.tokenError}
        </p>
      )}
      {token && (
        <div className={styles.tokenBox}>
          <p className={styles.good}>
            Enrollment token generated
            {token.expiresUtc ? ` — expires ${new Date(token.expiresUtc).toLocaleString()}` : ''}
          </p>
          <p className={styles.note}>
            Paste these into the Orvalis installer&apos;s &quot;Enrollment Details&quot; step on the
            employee&apos;s machine. The token is single-use and short-lived: run setup while it is still
            valid, and generate a fresh one if it lapses. Nothing is invalidated by generating another.
          </p>
          <CopyRow label="Virtual Machine ID" value={row.id} />
          <CopyRow label="Enrollment Token" value={token.token} />
          <CopyRow label="API Address" value={SERVICE_ORIGIN} />
        </div>
      )}
    </Section>
  );
}

function CopyRow({ label, value }: { label: string; value: string }): ReactElement {
  return (
    <div className={styles.copyRow}>
      <div className={styles.copyText}>
        <div className={styles.copyLabel}>{label}</div>
        <code className={styles.mono} aria-label={label}>
          {value}
        </code>
      </div>
      <CopyButton label={label} value={value} />
    </div>
  );
}

function DangerZone({
  row,
  state,
  onDeleted,
}: {
  row: WorkstationRow;
  state: DrawerState;
  onDeleted: () => void;
}): ReactElement {
  const [confirming, setConfirming] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const remove = async (): Promise<void> => {
    setDeleting(true);
    state.setDangerError(null);
    try {
      await deleteVirtualMachine(row.id);
      onDeleted();
    } catch (caught) {
      state.setDangerError(failureText(caught, 'Could not delete the machine.'));
      setConfirming(false);
    } finally {
      setDeleting(false);
    }
  };
  return (
    <Section title="DANGER ZONE">
      {state.dangerError && (
        <p className={styles.error} role="alert">
          {state.dangerError}
        </p>
      )}
      <div className={styles.danger}>
        <div className={styles.dangerTitle}>Delete this machine</div>
        <p className={styles.note}>
          Permanently removes {row.vm} and its monitoring data (sessions, recordings, activity, policies). The
          audit trail is kept. This cannot be undone. Any employee must be reassigned or removed first.
        </p>
        {confirming ? (
          <div className={styles.confirmRow}>
            <span className={styles.bad}>Are you sure?</span>
            <Button
              size="sm"
              className={styles.dangerText}
              busy={deleting}
              busyLabel="Deleting…"
              onClick={() => void remove()}
            >
              Yes, delete permanently
            </Button>
            <Button size="sm" disabled={deleting} onClick={() => setConfirming(false)}>
              Cancel
            </Button>
          </div>
        ) : (
          <Button edits size="sm" className={styles.dangerText} onClick={() => setConfirming(true)}>
            Delete machine
          </Button>
        )}
      </div>
    </Section>
  );
}
