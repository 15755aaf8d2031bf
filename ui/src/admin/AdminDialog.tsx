// The shell of the administrators page's dialogs: title, subtitle, a Close button, a scrolling body and
// a footer. The body lives inside the portal, so its state starts afresh every time the dialog opens.
import type { ReactElement, ReactNode } from 'react';
import { Dialog } from 'radix-ui';
import { X } from 'lucide-react';
import { IconButton } from '../kit/Button';
import { ModalContent } from '../kit/ModalDialog';
import dialogStyles from '../kit/Dialog.module.css';
import styles from './Administrators.module.css';

export interface AdminDialogProps {
  title: string;
  subtitle?: ReactNode;
  onClose: () => void;
  footer?: ReactNode;
  children: ReactNode;
}

export function AdminDialogContent({
  title,
  subtitle,
  onClose,
  footer,
  children,
}: AdminDialogProps): ReactElement {
  return (
    <ModalContent onClose={onClose} wide described={subtitle !== undefined}>
      <div className={styles.dialogHeader}>
        <div className={styles.dialogHeaderText}>
          <Dialog.Title className={styles.dialogTitle}>{title}</Dialog.Title>
          {subtitle !== undefined && (
            <Dialog.Description className={styles.dialogSubtitle}>{subtitle}</Dialog.Description>
          )}
        </div>
        <IconButton label="Close" icon={<X size={18} />} size="sm" onClick={onClose} />
      </div>
      <div className={styles.dialogBody}>{children}</div>
      {footer !== undefined && <div className={dialogStyles.footer}>{footer}</div>}
    </ModalContent>
  );
}
