// The questions a save may ask first: the maintenance warning, and, for the global policy, what to do
// when another administrator saved it after this page loaded it.
import type { ReactElement } from 'react';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { ChangedMeanwhileDialog } from './ChangedMeanwhileDialog';
import { changedAt } from './changedMeanwhile';
import type { SaveQuestion } from './usePolicyEditor';

export interface SaveQuestionsProps {
  question: SaveQuestion | null;
  maintenanceWarning: string;
  onAnswer: (choice: 'proceed' | 'reload' | 'cancel') => void;
}

function changedText(current: { version: number; updatedUtc?: string | null }): string {
  return `Another administrator saved the global policy (now version ${current.version}${changedAt(current.updatedUtc)}) after you loaded it. Reload to see their change and drop your edits, or overwrite it with your switches.`;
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
      <ChangedMeanwhileDialog
        open={changed !== null}
        title="The policy changed meanwhile"
        text={changed ? changedText(changed.current) : ''}
        onAnswer={onAnswer}
      />
    </>
  );
}
