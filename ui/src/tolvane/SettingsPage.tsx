// The Settings section: the module's state, the incident severity policy and the event retention.
import { useEffect, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { Save } from 'lucide-react';
import { Badge } from '../kit/Badge';
import { Button } from '../kit/Button';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { Select } from '../kit/Field';
import { NoticeStrip } from '../kit/NoticeStrip';
import { Panel } from '../kit/Panel';
import { Spinner } from '../kit/Spinner';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import {
  loadRetention,
  loadSeverityPolicy,
  loadTolvaneStatus,
  saveRetention,
  saveSeverityPolicy,
} from './api';
import { SEVERITIES, incidentName, retentionOptions, severityColour } from './eventFormats';
import { ModuleState } from './OverviewPage';
import type { RetentionSetting, Severity, SeverityPolicy } from './types';
import { usePageStatus } from './usePageStatus';
import styles from './Tolvane.module.css';

const SEVERITY_OPTIONS = SEVERITIES.map((s) => ({ value: s, label: s }));

export function SettingsPage({ canManage }: { canManage: boolean }): ReactElement {
  const loadStatus = useMemo(() => () => loadTolvaneStatus(), []);
  const loadPolicy = useMemo(() => () => loadSeverityPolicy(), []);
  const loadDays = useMemo(() => () => loadRetention(), []);
  const status = useGuardedLoad(loadStatus, 'Failed to load the Tolvane status.');
  const policy = useGuardedLoad(loadPolicy, 'Failed to load the severity policy.');
  const retention = useGuardedLoad(loadDays, 'Failed to load the retention setting.');
  const page = usePageStatus();

  if (status.loading || policy.loading || retention.loading)
    return <p className={styles.muted}>Loading settings…</p>;
  if (!policy.data) return <p role="alert">{policy.error}</p>;

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <h2 className={styles.title}>Tolvane Settings</h2>
        {!canManage && <Badge>Read only</Badge>}
      </header>
      <NoticeStrip notice={page.notice} onDismiss={page.dismiss} />
      <Panel glass title="Module">
        <p className={styles.status}>
          <span>
            Tolvane is <ModuleState enabled={status.data ? status.data.enabled : null} />
          </span>
        </p>
        {status.error && <p className={styles.muted}>{status.error}</p>}
      </Panel>
      <SeverityCard initial={policy.data} canManage={canManage} page={page} />
      <Panel glass title="Event retention">
        {retention.data ? (
          <RetentionControl initial={retention.data} canManage={canManage} page={page} />
        ) : (
          <p role="alert">{retention.error}</p>
        )}
      </Panel>
    </div>
  );
}

function SeverityCard({
  initial,
  canManage,
  page,
}: {
  initial: SeverityPolicy;
  canManage: boolean;
  page: ReturnType<typeof usePageStatus>;
}): ReactElement {
  const [edited, setEdited] = useState<SeverityPolicy>(initial);
  const [saving, setSaving] = useState(false);
  const types = useMemo(
    () =>
      Object.keys(edited.byIncident)
        .map((type) => ({ type, shown: incidentName(type) }))
        .sort((a, b) => a.shown.localeCompare(b.shown)),
    [edited.byIncident],
  );
  const save = (): void => {
    setSaving(true);
    void page
      .run(async () => {
        setEdited(await saveSeverityPolicy(edited));
        return 'Severity policy saved.';
      })
      .finally(() => setSaving(false));
  };
  return (
    <Panel
      glass
      title="Incident severity"
      actions={
        <Select
          label="Raise an incident at or above"
          aria-label="Notify at or above severity"
          value={edited.notifyAtOrAbove}
          disabled={!canManage}
          options={SEVERITY_OPTIONS}
          onChange={(e) => setEdited((p) => ({ ...p, notifyAtOrAbove: e.target.value as Severity }))}
        />
      }
    >
      <ul className={styles.severityRows}>
        {types.map(({ type, shown }) => {
          const value = edited.byIncident[type]!;
          return (
            <li key={type} className={styles.severityRow}>
              <span>{shown}</span>
              <Select
                label={`Severity for ${shown}`}
                hideLabel
                wrapperClassName={`${styles.severitySelect} ${styles[`sev_${severityColour(value)}`] ?? ''}`}
                value={value}
                disabled={!canManage}
                options={SEVERITY_OPTIONS}
                onChange={(e) =>
                  setEdited((p) => ({
                    ...p,
                    byIncident: { ...p.byIncident, [type]: e.target.value as Severity },
                  }))
                }
              />
            </li>
          );
        })}
      </ul>
      {canManage && (
        <div className={styles.detailActions}>
          <Button
            variant="primary"
            icon={<Save size={16} />}
            busy={saving}
            disabled={page.busy}
            onClick={save}
          >
            Save severity policy
          </Button>
        </div>
      )}
    </Panel>
  );
}

function RetentionControl({
  initial,
  canManage,
  page,
}: {
  initial: RetentionSetting;
  canManage: boolean;
  page: ReturnType<typeof usePageStatus>;
}): ReactElement {
  const [days, setDays] = useState(initial.days);
  const [saving, setSaving] = useState(false);
  const [shorter, setShorter] = useState<number | null>(null);
  useEffect(() => setDays(initial.days), [initial.days]);

  const save = (next: number): void => {
    setSaving(true);
    void page
      .run(async () => {
        await saveRetention(next);
        setDays(next);
        return `Tolvane events are now kept for ${next} days.`;
      })
      .finally(() => setSaving(false));
  };

  const choose = (next: number): void => {
    if (next === days) return;
    // A shorter retention deletes history at the next sweep: ask first.
    if (next < days) setShorter(next);
    else save(next);
  };

  return (
    <>
      <div className={styles.toolbar}>
        <Select
          label="Keep events for"
          aria-label="Event retention days"
          hint={`Between ${initial.min} and ${initial.max} days.`}
          value={String(days)}
          disabled={!canManage || saving}
          options={retentionOptions(initial.presets, days).map((d) => ({
            value: String(d),
            label: `${d} days`,
          }))}
          onChange={(e) => choose(Number(e.target.value))}
        />
        {saving && <Spinner label="Saving…" />}
      </div>
      <ConfirmDialog
        open={shorter !== null}
        title="Shorten event retention"
        subject={`${days} days → ${shorter ?? days} days`}
        body={`Events older than ${shorter ?? days} days will be deleted at the next sweep. This cannot be undone.`}
        tone="danger"
        confirmLabel="Shorten"
        busyLabel="Saving…"
        onConfirm={async () => {
          if (shorter === null) return;
          await saveRetention(shorter);
        }}
        onConfirmed={() => {
          const next = shorter ?? days;
          setShorter(null);
          setDays(next);
          void page.run(async () => `Tolvane events are now kept for ${next} days.`);
        }}
        onClose={() => setShorter(null)}
      />
    </>
  );
}
