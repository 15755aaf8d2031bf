// "Operational Settings": the agents' settings for the organisation or for one machine.
import { useMemo, useState, type ReactElement } from 'react';
import { Check, CircleAlert, Globe, Save, User } from 'lucide-react';
import { Button } from '../kit/Button';
import { Select } from '../kit/Field';
import { Panel } from '../kit/Panel';
import { Spinner } from '../kit/Spinner';
import { useReadOnly } from '../kit/readOnly';
import { useEstate, useFrameSession } from '../frame/hooks';
import { machineOptions } from '../workstations/machineOptions';
import type { WorkstationRecord } from '../workstations/types';
import {
  fieldRule,
  groupEntries,
  isEditable,
  machineLabel,
  overrideCount,
  type SettingsTarget,
} from './fields';
import { SettingField } from './SettingField';
import { useOperationalSettings } from './useOperationalSettings';
import styles from './Settings.module.css';

const GLOBAL = '__global';
const SEPARATOR = '__separator';

type Machine = Pick<WorkstationRecord, 'id' | 'name' | 'employeeName'>;

function MachineBanner({ name, overrides }: { name: string | null; overrides: number }): ReactElement {
  const who = name ?? 'This machine';
  if (overrides > 0) {
    return (
      <p className={`${styles.banner} ${styles.bannerOverrides}`}>
        <strong>
          {who} has {overrides} override{overrides === 1 ? '' : 's'}.
        </strong>{' '}
        Overridden fields apply to this machine only; the rest follow the organization default.
      </p>
    );
  }
  return (
    <p className={`${styles.banner} ${styles.bannerFollows}`}>
      <strong>{who} follows the organization default.</strong> Change a field and save to create an override
      just for this machine.
    </p>
  );
}

export function OperationalSettingsCard(): ReactElement {
  const { role } = useFrameSession();
  // Changes take a Super Administrator on a Settings tab that is not read-only.
  const readOnly = useReadOnly();
  const superAdmin = role === 'SuperAdministrator' && !readOnly;
  // The machines the frame holds; without them only the organisation choice is offered.
  const machines: readonly Machine[] = machineOptions(useEstate().rows);
  const [selection, setSelection] = useState(GLOBAL);

  const target = useMemo<SettingsTarget>(
    () => (selection === GLOBAL ? { kind: 'global' } : { kind: 'vm', vmId: selection }),
    [selection],
  );
  const state = useOperationalSettings(target, superAdmin);
  const { entries } = state;
  const machineTarget = target.kind === 'vm';
  const overrides = entries ? overrideCount(entries) : 0;
  const machine = machines.find((m) => m.id === selection);

  let saveText: ReactElement | string = 'Save changes';
  if (state.saved)
    saveText = (
      <>
        <Check size={16} aria-hidden="true" /> Saved
      </>
    );
  else if (machineTarget && entries && overrides === 0) saveText = 'Create override';

  const options = [
    { value: GLOBAL, label: 'Global default (all machines)' },
    ...(machines.length > 0 ? [{ value: SEPARATOR, label: '──────────', disabled: true }] : []),
    ...machines.map((m) => ({ value: m.id, label: machineLabel(m) })),
  ];

  return (
    <Panel
      glass
      title="Operational Settings"
      aria-label="Operational Settings"
      description="Capture schedule, streaming, employee-facing behaviour and agent updates."
      actions={
        superAdmin ? (
          <Button
            variant="primary"
            icon={state.saved ? undefined : <Save size={16} />}
            disabled={state.changed.length === 0 || state.clearing !== null}
            busy={state.saving}
            busyLabel="Saving…"
            onClick={state.save}
          >
            {saveText}
          </Button>
        ) : undefined
      }
    >
      <div className={styles.stack}>
        <Select
          label={
            <span className={styles.targetLabel}>
              {machineTarget ? <User size={14} aria-hidden="true" /> : <Globe size={14} aria-hidden="true" />}
              Applies to
            </span>
          }
          wrapperClassName={styles.target}
          value={selection}
          options={options}
          onChange={(e) => setSelection(e.target.value)}
        />

        {machineTarget && entries && <MachineBanner name={machine?.name ?? null} overrides={overrides} />}

        {state.loadError !== null && (
          <p role="alert" className={styles.loadError}>
            {state.loadError}
          </p>
        )}
        {state.saveError !== null && (
          <div role="alert" className={styles.errorBox}>
            <CircleAlert size={16} aria-hidden="true" />
            <span>{state.saveError}</span>
          </div>
        )}
        {entries === null && state.loadError === null && (
          <p className={styles.loading} role="status">
            <Spinner size={16} /> Loading settings…
          </p>
        )}

        {entries &&
          groupEntries(entries).map(({ group, entries: inGroup }) => (
            <div key={group} className={styles.group}>
              <h3 className={styles.groupTitle}>{group}</h3>
              <div className={styles.grid}>
                {inGroup.map((entry) => (
                  <SettingField
                    key={entry.key}
                    rule={fieldRule(entry.key)!}
                    entry={entry}
                    value={state.edits[entry.key] ?? entry.value}
                    editable={isEditable(entry, target, superAdmin)}
                    machineTarget={machineTarget}
                    superAdmin={superAdmin}
                    clearing={state.clearing === entry.key}
                    clearDisabled={state.saving || state.clearing !== null}
                    onEdit={state.edit}
                    onClear={state.clearOverride}
                  />
                ))}
              </div>
            </div>
          ))}

        {entries && !superAdmin && (
          <p className={styles.readOnly}>Only Super Administrators can change these settings.</p>
        )}
      </div>
    </Panel>
  );
}
