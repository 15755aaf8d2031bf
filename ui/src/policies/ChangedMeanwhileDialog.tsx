// The question a versionless save asks when the record changed after the page loaded it: reload (and drop
// the edits), overwrite, or cancel.
import type { ReactElement } from 'react';
import { Dialog } from 'radix-ui';
import { RefreshCw, TriangleAlert } from 'lucide-react';
import { Button } from '../kit/Button';
import { ModalContent, ModalDialog } from '../kit/ModalDialog';
import dialogStyles from '../kit/Dialog.module.css';

export type ChangedAnswer = 'proceed' | 'reload' | 'cancel';

export interface ChangedMeanwhileDialogProps {
  open: boolean;
  title: string;
  text: string;
  onAnswer: (choice: ChangedAnswer) => void;
}

export function ChangedMeanwhileDialog({
  open,
  title,
  text,
  onAnswer,
}: ChangedMeanwhileDialogProps): ReactElement {
  return (
    <ModalDialog open={open}>
      {open && (
        <ModalContent onClose={() => onAnswer('cancel')} described>
          <div className={dialogStyles.header}>
            <div className={[dialogStyles.headerIcon, dialogStyles.dangerIcon].join(' ')} aria-hidden="true">
              <TriangleAlert size={20} />
            </div>
            <div className={dialogStyles.headerText}>
              <Dialog.Title className={dialogStyles.title}>{title}</Dialog.Title>
            </div>
          </div>
          <div className={dialogStyles.body}>
            <Dialog.Description>{text}</Dialog.Description>
          </div>
          <div className={dialogStyles.footer}>
            <Button onClick={() => onAnswer('cancel')}>Cancel</Button>
            <Button icon={<RefreshCw size={16} />} onClick={() => onAnswer('reload')}>
              Reload
            </Button>
            <Button variant="primary" onClick={() => onAnswer('proceed')}>
              Overwrite
            </Button>
          </div>
        </ModalContent>
      )}
    </ModalDialog>
  );
}
