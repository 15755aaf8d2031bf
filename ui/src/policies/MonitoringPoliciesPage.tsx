// "Monitoring Policies": the global policy, or one machine's, chosen under "Applies to".
import { useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { Select } from '../kit/Field';
import { Panel } from '../kit/Panel';
import { useReadOnly } from '../kit/readOnly';
import { useEstate } from '../frame/hooks';
import { machineOptions } from '../workstations/machineOptions';
import type { WorkstationRecord } from '../workstations/types';
import { CapabilityCount, ErrorStrip, SaveRow } from './EditorParts';
import { FilterPanel } from './filter/FilterPanel';
import { GLOBAL_MAINTENANCE_WARNING, MACHINE_MAINTENANCE_WARNING } from './features';
import { MaintenanceBanner } from './MaintenanceBanner';
import { PolicySwitches } from './PolicySwitches';
import { SaveQuestions } from './SaveQuestions';
import { usePolicyEditor, type PolicyTarget } from './usePolicyEditor';
import styles from './Policies.module.css';

const GLOBAL = 'global';
const SEPARATOR = '__separator';

type Machine = Pick<WorkstationRecord, 'id' | 'name' | 'employeeName' | 'vmCode'>;

export function machineChoiceLabel(m: Machine): string {
  const who = (m.employeeName ?? '').trim();
  return `${who || m.name} — ${m.vmCode}`;
}

function versionLine(version: number, updatedUtc: string | null | undefined): string {
  if (version <= 0) return ' Not yet customised — showing built-in defaults.';
  const when = updatedUtc ? ` · updated ${new Date(updatedUtc).toLocaleString()}` : '';
  return ` Version ${version}${when}.`;
}

export function MonitoringPoliciesPage(): ReactElement {
  // The machines the frame holds; without them only the global default is offered.
  const machines = machineOptions(useEstate().rows);
  const [selection, setSelection] = useState(GLOBAL);

  const target = useMemo<PolicyTarget>(
    () => (selection === GLOBAL ? { kind: 'global' } : { kind: 'vm', vmId: selection }),
    [selection],
  );
  const editor = usePolicyEditor(target);
  const readOnly = useReadOnly();
  const machine = machines.find((m) => m.id === selection);
  const options = [
    { value: GLOBAL, label: 'Global default (all employees)' },
    ...(machines.length > 0 ? [{ value: SEPARATOR, label: '──────────', disabled: true }] : []),
    ...machines.map((m) => ({ value: m.id, label: machineChoiceLabel(m) })),
  ];
  const isGlobal = target.kind === 'global';
  const saveLabel = isGlobal || editor.ownPolicy ? 'Save changes' : 'Create override';

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h1 className={styles.title}>Monitoring Policies</h1>
          <p className={styles.subtitle}>
            {isGlobal ? (
              'Global defaults applied to every VM without its own policy.'
            ) : (
              <>
                Editing <strong>{machine ? machineChoiceLabel(machine) : 'this machine'}</strong> only.
              </>
            )}
            {editor.loaded && versionLine(editor.loaded.version, editor.loaded.updatedUtc)}
          </p>
        </div>
        <SaveRow editor={editor} saveLabel={saveLabel} />
      </header>

      <Select
        label=" Applies to"
        wrapperClassName={styles.selector}
        value={selection}
        options={options}
        onChange={(e) => setSelection(e.target.value)}
      />

      {!isGlobal && editor.loaded && (
        <p className={styles.machineBanner}>
          {editor.ownPolicy ? (
            <>
              <strong>This employee has their own policy.</strong> These switches apply to this machine only
              and override the global default.
            </>
          ) : (
            <>
              <strong>This employee is following the global default.</strong> Changing anything here and
              saving creates an override just for this machine.
            </>
          )}
        </p>
      )}
      {editor.edited?.maintenanceMode && <MaintenanceBanner />}
      <ErrorStrip editor={editor} />
      {editor.loading && <p className={styles.quiet}>Loading policy…</p>}

      {editor.edited && !editor.loading && (
        <Panel glass>
          <CapabilityCount toggles={editor.edited} />
          <PolicySwitches
            toggles={editor.edited}
            sensitiveHint="Sensitive capability — cover it in your signed monitoring policy before enabling."
            disabled={readOnly}
            onToggle={(key) => !readOnly && editor.toggle(key)}
          />
        </Panel>
      )}
      {/* The global website filter; its warnings follow the switches as edited above, unsaved or not
          ("not off" while they are still loading). */}
      {isGlobal && (
        <FilterPanel
          switches={{
            urlFiltering: editor.edited?.urlFiltering ?? true,
            gitHubAccountRestriction: editor.edited?.gitHubAccountRestriction ?? true,
            deviceLockdown: editor.edited?.deviceLockdown ?? true,
          }}
        />
      )}
      <SaveQuestions
        question={editor.question}
        maintenanceWarning={isGlobal ? GLOBAL_MAINTENANCE_WARNING : MACHINE_MAINTENANCE_WARNING}
        onAnswer={editor.answer}
      />
    </div>
  );
}
