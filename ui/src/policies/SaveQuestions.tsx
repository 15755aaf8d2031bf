// The questions a save may ask first: the maintenance warning, and, for the global policy, what to do
// when another administrator saved it after this page loaded it.
import type { ReactElement } from 'react';
import { Dialog } from 'radix-ui';
import { RefreshCw, TriangleAlert } from 'lucide-react';
import { Button } from '../kit/Button';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { ModalContent, ModalDialog } from '../kit/ModalDialog';
import type { SaveQuestion } from './usePolicyEditor';
import dialogStyles from '../kit/Dialog.module.css';

export interface SaveQuestionsProps {
  question: SaveQuestion | null;
  maintenanceWarning: string;
  onAnswer: (choice: 'proceed' | 'reload' | 'cancel') => void;
}

function changedText(current: { version: number; updatedUtc?: string | null }): string {
  const when = current.updatedUtc ? ` at ${new Date(current.updatedUtc).toLocaleString()}` : '';
  return `Another administrator saved the global policy (now version ${current.version}${when}) after you loaded it. Reload to see their change and drop your edits, or overwrite it with your switches.`;
}

export function SaveQuestions({ question, maintenanceWarning, onAnswer }: SaveQuestionsProps): ReactElement {
  const changed = question?.kind === 'changed' ? question : null;
  return (
    <>
      <ConfirmDialog
        open={question?.kind === 'maintenance'}
        title="Maintenance mode is ON"
        body={maintenanceWarning}
        confirmLabel="Save anyway"
        busyLabel="Saving…"
        onConfirm={() => undefined}
        onConfirmed={() => onAnswer('proceed')}
        onClose={() => onAnswer('cancel')}
      />
      <ModalDialog open={changed !== null}>
        {changed && (
          <ModalContent onClose={() => onAnswer('cancel')} described>
            <div className={dialogStyles.header}>
              <div
                className={[dialogStyles.headerIcon, dialogStyles.dangerIcon].join(' ')}
                aria-hidden="true"
              >
                <TriangleAlert size={20} />
              </div>
              <div className={dialogStyles.headerText}>
                <Dialog.Title className={dialogStyles.title}>The policy changed meanwhile</Dialog.Title>
              </div>
            </div>
            <div className={dialogStyles.body}>
              <Dialog.Description>{changedText(changed.current)}</Dialog.Description>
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
    </>
  );
}
