// The detail of one disclosed capability: state, gating, configuration and the compliance note.
import type { ReactElement } from 'react';
import { Dialog } from 'radix-ui';
import { Lock } from 'lucide-react';
import { Badge } from '../kit/Badge';
import { Button } from '../kit/Button';
import { ModalContent, ModalDialog } from '../kit/ModalDialog';
import { disclosureStatus, type DisclosureRow } from './disclosure';
import dialogStyles from '../kit/Dialog.module.css';
import styles from './CapabilityDetailDialog.module.css';

export interface CapabilityDetailDialogProps {
  /** The row to show, or null while closed. */
  row: (DisclosureRow & { enabled: boolean }) | null;
  onClose: () => void;
}

export function CapabilityDetailDialog({ row, onClose }: CapabilityDetailDialogProps): ReactElement {
  return (
    <ModalDialog open={row !== null}>
      {row && (
        <ModalContent onClose={onClose} described wide>
          <div className={dialogStyles.header}>
            <div className={dialogStyles.headerText}>
              <Dialog.Title className={dialogStyles.title}>{row.label}</Dialog.Title>
              <div className={styles.tags}>
                <Badge tone={row.enabled ? 'success' : 'neutral'}>{disclosureStatus(row, row.enabled)}</Badge>
                {row.locked && (
                  <Badge tone="info" icon={<Lock size={12} aria-hidden="true" />}>
                    POLICY LOCKED
                  </Badge>
                )}
              </div>
            </div>
          </div>
          <div className={dialogStyles.body}>
            <Dialog.Description className={styles.description}>{row.description}</Dialog.Description>
            <h3 className={styles.heading}>CONFIGURATION</h3>
            <dl className={styles.pairs}>
              {row.details.map(([label, value]) => (
                <div key={label} className={styles.pair}>
                  <dt>{label}</dt>
                  <dd>{value}</dd>
                </div>
              ))}
            </dl>
            <p className={styles.compliance}>{row.compliance}</p>
          </div>
          <div className={dialogStyles.footer}>
            <Button onClick={onClose}>Close</Button>
          </div>
        </ModalContent>
      )}
    </ModalDialog>
  );
}
