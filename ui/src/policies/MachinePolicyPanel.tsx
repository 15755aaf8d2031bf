// One machine's policy, for the workstation drawer's Policy tab: the effective record, and an override
// created or changed with the version of the record read for it (the global one's while it has none).
//   <MachinePolicyPanel vmId={row.id} />                 (editable for manager roles)
//   <MachinePolicyPanel vmId={row.id} canEdit={false} />
import { useMemo } from 'react';
import type { ReactElement } from 'react';
import { useFrameSession } from '../frame/hooks';
import { useReadOnly } from '../kit/readOnly';
import { ErrorStrip, SaveRow } from './EditorParts';
import { MACHINE_MAINTENANCE_WARNING } from './features';
import { MaintenanceBanner } from './MaintenanceBanner';
import { PolicySwitches } from './PolicySwitches';
import { SaveQuestions } from './SaveQuestions';
import { usePolicyEditor, type PolicyTarget } from './usePolicyEditor';
import styles from './Policies.module.css';

export interface MachinePolicyPanelProps {
  vmId: string;
  /** Whether the administrator may change the policy; by default, manager roles may. */
  canEdit?: boolean;
}

export function MachinePolicyPanel({ vmId, canEdit }: MachinePolicyPanelProps): ReactElement {
  const { role } = useFrameSession();
  const readOnly = useReadOnly();
  const editable = !readOnly && (canEdit ?? (role === 'SuperAdministrator' || role === 'Administrator'));
  const target = useMemo<PolicyTarget>(() => ({ kind: 'vm', vmId }), [vmId]);
  const editor = usePolicyEditor(target);

  if (editor.loading) return <p className={styles.quiet}>Loading policy…</p>;
  if (!editor.edited) {
    return (
      <div role="alert" className={styles.loadFailure}>
        <strong>Could not load this VM&apos;s policy</strong>
        <p>{editor.loadError}</p>
      </div>
    );
  }
  return (
    <div className={styles.panel}>
      <p className={styles.machineBanner}>
        {editor.ownPolicy ? (
          <>
            <strong>This VM has its own policy.</strong> These switches apply to this machine only and
            override the global default on the Policies page.
          </>
        ) : (
          <>
            <strong>This VM is following the global default.</strong> Changing anything here and saving
            creates an override just for this machine.
          </>
        )}
      </p>
      {editor.edited.maintenanceMode && <MaintenanceBanner compact />}
      {editable && (
        <SaveRow editor={editor} saveLabel={editor.ownPolicy ? 'Save changes' : 'Create VM override'} />
      )}
      {editable && <ErrorStrip editor={editor} />}
      <PolicySwitches
        toggles={editor.edited}
        disabled={!editable}
        sensitiveHint="Sensitive capability — for audio and remote control the employee must also have consented."
        onToggle={(key) => editable && editor.toggle(key)}
      />
      {!editable && <p className={styles.quiet}>You have read-only access to this VM&apos;s policy.</p>}
      <SaveQuestions
        question={editor.question}
        maintenanceWarning={MACHINE_MAINTENANCE_WARNING}
        onAnswer={editor.answer}
      />
    </div>
  );
}
