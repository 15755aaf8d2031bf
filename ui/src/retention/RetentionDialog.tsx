// "Storage & retention" as a modal over the recordings or screenshots list; the list reloads its own
// overview when it closes.
//   <RetentionDialog open={open} kind="recordings" canManage={has('ManageDataRetention')} onClose={close} />
import type { ReactElement } from 'react';
import { Dialog } from 'radix-ui';
import { Archive, X } from 'lucide-react';
import { IconButton } from '../kit/Button';
import { ModalContent, ModalDialog } from '../kit/ModalDialog';
import { RetentionPanel } from './RetentionPanel';
import type { RetentionKind } from './types';
import dialogStyles from '../kit/Dialog.module.css';
import styles from './Retention.module.css';

export interface RetentionDialogProps {
  open: boolean;
  kind?: RetentionKind;
  canManage: boolean;
  onClose: () => void;
}

export function RetentionDialog({ open, kind, canManage, onClose }: RetentionDialogProps): ReactElement {
  return (
    <ModalDialog open={open}>
      <ModalContent onClose={onClose} wide>
        <div className={styles.dialogHead}>
          <Dialog.Title className={dialogStyles.title} aria-label="Storage and retention">
            <Archive size={18} aria-hidden="true" /> Storage &amp; retention
          </Dialog.Title>
          <IconButton label="Close" icon={<X size={16} />} onClick={onClose} />
        </div>
        <div className={styles.dialogBody}>
          <RetentionPanel canManage={canManage} kind={kind} />
        </div>
      </ModalContent>
    </ModalDialog>
  );
}
