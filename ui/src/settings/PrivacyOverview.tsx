// "Privacy & Settings": which monitored capabilities are on (from the global policy), which are gated
// by the employee's consent, which are absent by design, and the compliance summary.
import { useState, type ReactElement } from 'react';
import { CircleCheck, ChevronRight, Info, Lock, Shield, ShieldCheck, TriangleAlert, X } from 'lucide-react';
import { Badge } from '../kit/Badge';
import { Panel } from '../kit/Panel';
import { CapabilityDetailDialog } from '../monitoring/CapabilityDetailDialog';
import { disclosureSource, disclosureStatus } from '../monitoring/disclosure';
import { useCapabilityDisclosure } from '../monitoring/useCapabilityDisclosure';
import styles from './Settings.module.css';

const CONSENT_GATED = ['Audio — two-way listen & talk', 'Remote mouse & keyboard control'];
const EXCLUDED = [
  'Clipboard access',
  'File transfer',
  'Webcam monitoring',
  'Audio recording to disk',
  'Hidden or stealth monitoring',
];

function ComplianceRow({ label, review }: { label: string; review?: boolean }): ReactElement {
  return (
    <li className={styles.complianceRow}>
      <span>{label}</span>
      {review ? (
        <span className={`${styles.complianceState} ${styles.review}`}>
          <TriangleAlert size={14} aria-hidden="true" /> Review needed
        </span>
      ) : (
        <span className={`${styles.complianceState} ${styles.compliant}`}>
          <CircleCheck size={14} aria-hidden="true" /> Compliant
        </span>
      )}
    </li>
  );
}

export function PrivacyOverview(): ReactElement {
  const { rows } = useCapabilityDisclosure();
  const [openKey, setOpenKey] = useState<string | null>(null);
  const open = rows.find((r) => r.key === openKey) ?? null;
  const enabledCount = rows.filter((r) => r.enabled).length;
  const recording = rows.find((r) => r.key === 'screenRecording')?.enabled ?? false;

  return (
    <>
      <CapabilityDetailDialog row={open} onClose={() => setOpenKey(null)} />
      <h2 className={styles.sectionHeading}>Privacy &amp; Settings</h2>
      <div className={styles.privacyColumns}>
        <Panel
          glass
          title="Privacy Controls"
          aria-label="Privacy Controls"
          description="Capabilities mirror the global policy — change them on the Policies page"
          actions={
            <span className={styles.count}>
              {enabledCount} of {rows.length} enabled
            </span>
          }
        >
          <ul className={styles.privacyList}>
            {rows.map((row) => {
              const Icon = row.locked ? Lock : Shield;
              return (
                <li key={row.key}>
                  <button
                    type="button"
                    className={`${styles.privacyRow} ${row.key === openKey ? styles.privacyRowOpen : ''}`}
                    aria-haspopup="dialog"
                    onClick={() => setOpenKey(row.key)}
                  >
                    <Icon
                      size={18}
                      aria-hidden="true"
                      className={row.enabled ? styles.iconOn : styles.iconOff}
                    />
                    <span className={styles.privacyText}>
                      <span className={styles.privacyLabel}>{row.label}</span>
                      <span className={styles.quiet}>{disclosureSource(row)}</span>
                    </span>
                    {!row.locked && (
                      <span
                        className={`${styles.indicator} ${row.enabled ? styles.indicatorOn : ''}`}
                        aria-hidden="true"
                      />
                    )}
                    <Badge tone={row.enabled ? 'success' : 'neutral'}>
                      {disclosureStatus(row, row.enabled)}
                    </Badge>
                    <ChevronRight size={16} aria-hidden="true" />
                  </button>
                </li>
              );
            })}
          </ul>
        </Panel>

        <div className={styles.privacySide}>
          <Panel glass title="Capabilities & Restrictions" aria-label="Capabilities & Restrictions">
            <p className={styles.caption}>CONSENT-GATED</p>
            <ul className={styles.plainList}>
              {CONSENT_GATED.map((text) => (
                <li key={text}>
                  <ShieldCheck size={16} aria-hidden="true" className={styles.iconGated} /> {text}
                </li>
              ))}
            </ul>
            <p className={styles.caption}>EXCLUDED BY DESIGN</p>
            <ul className={styles.plainList}>
              {EXCLUDED.map((text) => (
                <li key={text}>
                  <X size={16} aria-hidden="true" className={styles.iconExcluded} /> {text}
                </li>
              ))}
            </ul>
          </Panel>

          <Panel glass title="Compliance Status" aria-label="Compliance Status">
            <ul className={styles.plainList}>
              <ComplianceRow label="GDPR Art. 13" />
              <ComplianceRow label="CCPA Disclosure" />
              <ComplianceRow label="Audit Logging" />
              <ComplianceRow label="Consent Framework" review={recording} />
            </ul>
          </Panel>

          <Panel glass>
            <p className={styles.info}>
              <Info size={16} aria-hidden="true" />
              <span>
                Orvalis is designed exclusively for authorized monitoring of company-provided virtual
                machines. All monitoring is transparent and disclosed to employees.
              </span>
            </p>
          </Panel>
        </div>
      </div>
    </>
  );
}
