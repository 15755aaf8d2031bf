// One kind's retention policy: the switch, the period, and the save with its impact confirmation.
// Built from the overview; the panel rebuilds it (by key) whenever the stored policy changes.
import { useId, useState } from 'react';
import type { ReactElement } from 'react';
import { Switch } from 'radix-ui';
import { Save, TriangleAlert } from 'lucide-react';
import { Button } from '../kit/Button';
import { NoticeStrip, type Notice } from '../kit/NoticeStrip';
import { byteSizeText } from '../kit/formats';
import { saveRetentionPolicy } from './api';
import {
  CUSTOM,
  PERIOD_PRESETS,
  effectiveHours,
  initialDraft,
  isChanged,
  isValidHours,
  kindTitle,
  periodText,
  type EditorDraft,
} from './period';
import type { DeletionImpact, RetentionKind, RetentionOverview } from './types';
import styles from './Retention.module.css';

export interface RetentionEditorProps {
  kind: RetentionKind;
  overview: RetentionOverview;
  canManage: boolean;
  notice: Notice | null;
  onNotice: (notice: Notice | null) => void;
  /** After a successful save: the panel reloads its overview. */
  onSaved: () => void;
}

const dateTime = (utc: string): string => new Date(utc).toLocaleString();

export function RetentionEditor({
  kind,
  overview,
  canManage,
  notice,
  onNotice,
  onSaved,
}: RetentionEditorProps): ReactElement {
  const policy = overview[kind];
  const storage = kind === 'recordings' ? overview.recordingStorage : overview.screenshotStorage;
  const run = kind === 'recordings' ? overview.lastRecordingsRun : overview.lastScreenshotsRun;
  const title = kindTitle(kind);
  const lower = kind;
  const [draft, setDraft] = useState<EditorDraft>(() => initialDraft(policy));
  const [saving, setSaving] = useState(false);
  const [impact, setImpact] = useState<DeletionImpact | null>(null);
  const id = useId();

  const hours = effectiveHours(draft);
  const valid = isValidHours(hours);
  const canSave = valid && isChanged(draft, policy) && !saving;
  // While the impact box is shown the choice it describes is locked: the confirmation must be for
  // exactly what the administrator was warned about.
  const locked = saving || !canManage || impact !== null;
  const rowDisabled = !draft.enabled || locked;

  async function save(confirmed: DeletionImpact | null): Promise<void> {
    setSaving(true);
    onNotice(null);
    try {
      const answer = await saveRetentionPolicy(kind, draft.enabled, hours, confirmed?.eligibleCount ?? null);
      if (!answer.saved) {
        setImpact(answer.impact);
        return;
      }
      setImpact(null);
      onNotice({
        tone: 'success',
        text: draft.enabled
          ? `Saved. ${title} older than ${periodText(hours)} are removed from the server once an admin computer has saved them.`
          : `Saved. Automatic deletion of ${lower} is off.`,
      });
      onSaved();
    } catch (e) {
      onNotice({ tone: 'error', text: e instanceof Error && e.message ? e.message : 'Failed to save.' });
    } finally {
      setSaving(false);
    }
  }

  return (
    <section className={styles.editor} aria-labelledby={`${id}-title`}>
      <div className={styles.editorHead}>
        <div>
          <h3 id={`${id}-title`} className={styles.editorTitle}>
            {title}
          </h3>
          <p className={styles.muted}>
            {storage.count.toLocaleString()} stored · {byteSizeText(storage.bytes)}
          </p>
        </div>
        <div className={styles.switchBox}>
          <span>Auto delete</span>
          <Switch.Root
            className={styles.switch}
            checked={draft.enabled}
            disabled={locked}
            aria-label={`Auto delete ${lower}`}
            onCheckedChange={(enabled) => setDraft((d) => ({ ...d, enabled }))}
          >
            <Switch.Thumb className={styles.thumb} />
          </Switch.Root>
          <span aria-hidden="true">{draft.enabled ? 'On' : 'Off'}</span>
        </div>
      </div>

      <div className={`${styles.periodRow} ${draft.enabled ? '' : styles.dimmed}`}>
        <span>Delete {lower} after</span>
        <select
          aria-label={`${title} retention period`}
          className={styles.select}
          value={draft.choice}
          disabled={rowDisabled}
          onChange={(e) => setDraft((d) => ({ ...d, choice: e.target.value }))}
        >
          {PERIOD_PRESETS.map((p) => (
            <option key={p.hours} value={String(p.hours)}>
              {p.label}
            </option>
          ))}
          <option value={CUSTOM}>Custom…</option>
        </select>
        {draft.choice === CUSTOM && (
          <>
            <input
              type="number"
              min={1}
              aria-label="Custom period"
              className={styles.number}
              value={draft.amount}
              disabled={rowDisabled}
              onChange={(e) => setDraft((d) => ({ ...d, amount: e.target.value }))}
            />
            <select
              aria-label="Custom unit"
              className={styles.select}
              value={draft.unit}
              disabled={rowDisabled}
              onChange={(e) => setDraft((d) => ({ ...d, unit: e.target.value as 'hours' | 'days' }))}
            >
              <option value="hours">hours</option>
              <option value="days">days</option>
            </select>
          </>
        )}
      </div>

      <p className={styles.muted}>
        {policy.isDefault
          ? 'Using the default policy. '
          : policy.updatedUtc
            ? `Last changed ${dateTime(policy.updatedUtc)}. `
            : ''}
        {run
          ? `Last cleanup ${dateTime(run.utc)}: ${run.removed.toLocaleString()} removed${run.bytes !== 0 ? ` (${byteSizeText(run.bytes)})` : ''}. `
          : 'No cleanup has run yet. '}
        Cleanup runs every {overview.sweepIntervalMinutes} minutes and removes both the record and the stored
        file — but only files already saved to an admin computer by the Orvalis desktop app. Anything not yet
        saved stays on the server.
      </p>

      {impact && (
        <div className={styles.impact} role="alert">
          <p>
            <TriangleAlert size={16} aria-hidden="true" />{' '}
            <strong>
              {impact.eligibleCount.toLocaleString()} {lower}
            </strong>{' '}
            ({impact.bytesEstimated ? 'about ' : ''}
            {byteSizeText(impact.eligibleBytes)}) are already older than {periodText(hours)}. They will be
            permanently deleted by the next cleanup, within {overview.sweepIntervalMinutes} minutes of saving.
          </p>
          <div className={styles.impactButtons}>
            <Button size="sm" disabled={saving} onClick={() => setImpact(null)}>
              Keep current policy
            </Button>
            <Button size="sm" variant="danger" disabled={saving} onClick={() => void save(impact)}>
              Save and delete {impact.eligibleCount.toLocaleString()}
            </Button>
          </div>
        </div>
      )}

      <NoticeStrip notice={notice} onDismiss={() => onNotice(null)} />

      {canManage && !impact && (
        <div>
          <Button
            variant="primary"
            size="sm"
            icon={<Save size={14} />}
            busy={saving}
            disabled={!canSave}
            onClick={() => void save(null)}
          >
            Save policy
          </Button>
        </div>
      )}
    </section>
  );
}
