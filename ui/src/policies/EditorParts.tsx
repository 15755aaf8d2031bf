// Pieces both policy editors show: the capability count, the save row and the error strip.
import type { ReactElement } from 'react';
import { Check, CircleAlert, RefreshCw, RotateCcw, Save } from 'lucide-react';
import { Button } from '../kit/Button';
import type { PolicyToggles } from '../monitoring/types';
import { capabilityCount } from './features';
import type { PolicyEditor } from './usePolicyEditor';
import styles from './Policies.module.css';

export function CapabilityCount({ toggles }: { toggles: PolicyToggles }): ReactElement {
  const { on, total, percent } = capabilityCount(toggles);
  return (
    <div className={styles.count}>
      <p>
        <strong>{on}</strong> of {total} capabilities enabled
      </p>
      <div
        className={styles.bar}
        role="progressbar"
        aria-label="Capabilities enabled"
        aria-valuemin={0}
        aria-valuemax={total}
        aria-valuenow={on}
      >
        <span className={styles.barFill} style={{ width: `${percent}%` }} />
      </div>
    </div>
  );
}

export function SaveRow({ editor, saveLabel }: { editor: PolicyEditor; saveLabel: string }): ReactElement {
  const idle = editor.dirty && !editor.saving;
  return (
    <div className={styles.saveRow}>
      {editor.saved && (
        <span className={styles.saved} role="status">
          <Check size={16} aria-hidden="true" /> Saved
        </span>
      )}
      <Button icon={<RotateCcw size={16} />} disabled={!idle} onClick={editor.reset}>
        Reset
      </Button>
      <Button
        edits
        variant="primary"
        icon={<Save size={16} />}
        disabled={!idle}
        busy={editor.saving}
        busyLabel="Saving…"
        onClick={editor.save}
      >
        {saveLabel}
      </Button>
    </div>
  );
}

export function ErrorStrip({ editor }: { editor: PolicyEditor }): ReactElement | null {
  const failure = editor.loadError ?? editor.saveError?.text ?? null;
  if (failure === null) return null;
  return (
    <div role="alert" className={styles.error}>
      <CircleAlert size={16} aria-hidden="true" />
      <span>{failure}</span>
      {editor.saveError?.stale && (
        <Button size="sm" icon={<RefreshCw size={14} />} onClick={editor.reload}>
          Reload
        </Button>
      )}
    </div>
  );
}
