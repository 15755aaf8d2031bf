// The drawer's Certificates tab: the machine's device certificates, issuing a new one (its PKCS #12
// file and password shown once) and revoking, after a confirmation that names the thumbprint.
import { useCallback, useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Download, Plus } from 'lucide-react';
import { Button } from '../kit/Button';
import { DestructiveActionDialog } from '../kit/DestructiveActionDialog';
import { saveBlob } from '../kit/download';
import { failureText } from '../kit/failure';
import { useRequestGuard } from '../kit/useRequestGuard';
import type { WorkstationRow } from '../workstations/types';
import { issueCertificate, loadCertificates, revokeCertificate } from './api';
import { CopyButton } from './CopyButton';
import { certificatePill, pfxBytes, pfxFileName, shortThumbprint } from './drawer';
import { Section } from './Section';
import type { DeviceCertificate } from './types';
import type { DrawerState } from './useDrawerState';
import styles from './WorkstationDrawer.module.css';

const localDate = (iso: string): string => new Date(iso).toLocaleDateString();

export function CertificatesTab({ row, state }: { row: WorkstationRow; state: DrawerState }): ReactElement {
  const [list, setList] = useState<DeviceCertificate[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [issuing, setIssuing] = useState(false);
  const [revoking, setRevoking] = useState<DeviceCertificate | null>(null);
  const guard = useRequestGuard();

  const reload = useCallback(() => {
    const ticket = guard.begin();
    loadCertificates(row.id).then(
      (items) => ticket.isCurrent() && setList(items),
      (caught: unknown) => {
        if (!ticket.isCurrent()) return;
        setList((l) => l ?? []);
        setError(failureText(caught, 'Failed to load certificates.'));
      },
    );
  }, [guard, row.id]);
  useEffect(reload, [reload]);

  const issue = async (): Promise<void> => {
    setIssuing(true);
    setError(null);
    try {
      state.setIssued(await issueCertificate(row.id));
      reload();
    } catch (caught) {
      setError(failureText(caught, 'Failed to issue certificate.'));
    } finally {
      setIssuing(false);
    }
  };

  const now = Date.now();
  const { issued } = state;
  return (
    <Section title="DEVICE CERTIFICATES">
      <div className={styles.sectionActions}>
        <Button
          edits
          size="sm"
          variant="primary"
          icon={<Plus size={14} />}
          busy={issuing}
          busyLabel="Issuing…"
          onClick={() => void issue()}
        >
          Issue New
        </Button>
      </div>
      {issued && (
        <div className={styles.issued} role="status">
          <p className={styles.strong}>Certificate issued — shown once</p>
          <p>
            Download the PFX now and provision it onto the agent. The export password is shown only here —
            neither value can be retrieved again after you close this.
          </p>
          <div className={styles.confirmRow}>
            <Button
              size="sm"
              icon={<Download size={14} />}
              onClick={() =>
                saveBlob(
                  new Blob([pfxBytes(issued.pfxBase64)], { type: 'application/x-pkcs12' }),
                  pfxFileName(row.vmId),
                )
              }
            >
              Download PFX
            </Button>
            <CopyButton value={issued.exportPassword} text="Copy Password" />
          </div>
        </div>
      )}
      {error && (
        <p className={styles.errorBox} role="alert">
          {error}
        </p>
      )}
      {list === null && <p className={styles.muted}>Loading…</p>}
      {list !== null && list.length === 0 && !error && (
        <p className={styles.muted}>No certificates issued yet</p>
      )}
      {list !== null && list.length > 0 && (
        <ul className={styles.certificates}>
          {list.map((cert) => {
            const pill = certificatePill(cert, now);
            return (
              <li key={cert.id} className={styles.certificate}>
                <div className={styles.certText}>
                  <code className={styles.mono}>{shortThumbprint(cert.thumbprint)}</code>
                  <span className={styles.pill} data-tone={pill === 'Active' ? 'green' : 'red'}>
                    {pill}
                  </span>
                  <div className={styles.muted}>
                    Issued {localDate(cert.issuedUtc)} · Expires {localDate(cert.expiresUtc)}
                  </div>
                </div>
                {pill === 'Active' && (
                  <Button edits size="sm" className={styles.dangerText} onClick={() => setRevoking(cert)}>
                    Revoke
                  </Button>
                )}
              </li>
            );
          })}
        </ul>
      )}
      <DestructiveActionDialog
        open={revoking !== null}
        title="Revoke certificate"
        confirmLabel="Revoke certificate"
        description={
          revoking && (
            <p>
              The agent on {row.vm} can no longer authenticate with the certificate{' '}
              <strong className={styles.mono}>{revoking.thumbprint}</strong>. This cannot be undone.
            </p>
          )
        }
        onConfirm={async () => {
          if (!revoking) return;
          try {
            await revokeCertificate(revoking.id);
          } catch (caught) {
            throw new Error(failureText(caught, 'Failed to revoke certificate.'));
          }
          setRevoking(null);
          setError(null);
          reload();
        }}
        onClose={() => setRevoking(null)}
      />
    </Section>
  );
}
