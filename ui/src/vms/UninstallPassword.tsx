// The uninstall password of a machine's agent, for Super Administrators: masked, revealed on demand,
// set, changed or cleared. Until it has loaded nothing can be changed, so an unknown password is never
// overwritten by mistake.
import { useEffect, useRef, useState } from 'react';
import type { ReactElement } from 'react';
import { Eye, EyeOff } from 'lucide-react';
import { Button } from '../kit/Button';
import { failureText } from '../kit/failure';
import { CopyButton } from './CopyButton';
import { canSaveUninstallPassword, maskedPassword } from './drawer';
import { Section } from './Section';
import type { DrawerState } from './useDrawerState';
import styles from './WorkstationDrawer.module.css';

export function UninstallPassword({ state }: { state: DrawerState }): ReactElement {
  const { load, value } = state.password;
  const [revealed, setRevealed] = useState(false);
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState('');
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const field = useRef<HTMLInputElement | null>(null);

  useEffect(() => {
    if (editing) field.current?.focus();
  }, [editing]);

  const save = async (next: string | null): Promise<void> => {
    setSaving(true);
    setError(null);
    try {
      await state.savePassword(next);
      setEditing(false);
      setText('');
    } catch (caught) {
      setError(failureText(caught, 'Could not save the uninstall password.'));
    } finally {
      setSaving(false);
    }
  };

  let display: ReactElement;
  if (load === 'idle' || load === 'loading') display = <span className={styles.muted}>Loading…</span>;
  else if (load === 'failed') {
    display = (
      <span className={styles.error} role="alert">
        Could not load the uninstall password.
      </span>
    );
  } else if (value !== null) {
    display = (
      <code className={styles.password} aria-label="Uninstall password">
        {revealed ? value : maskedPassword(value)}
      </code>
    );
  } else display = <span className={styles.muted}>Not set — no password required to uninstall</span>;

  return (
    <Section title="UNINSTALL PASSWORD">
      <p className={styles.note}>
        Required to uninstall this machine&apos;s agent. Only a Super Administrator can see or change it — the
        employee must ask you for it. The agent picks up a change within a few minutes.
      </p>
      <div className={styles.passwordRow}>
        {display}
        {load === 'failed' && (
          <Button size="sm" onClick={state.retryPasswordLoad}>
            Retry
          </Button>
        )}
        {load === 'loaded' && value !== null && (
          <>
            <Button
              size="sm"
              icon={revealed ? <EyeOff size={14} /> : <Eye size={14} />}
              onClick={() => setRevealed((r) => !r)}
            >
              {revealed ? 'Hide' : 'Reveal'}
            </Button>
            <CopyButton label="uninstall password" value={value} />
          </>
        )}
        {load === 'loaded' && !editing && (
          <Button
            edits
            size="sm"
            onClick={() => {
              setText(value ?? '');
              setError(null);
              setEditing(true);
            }}
          >
            {value === null ? 'Set' : 'Change'}
          </Button>
        )}
      </div>
      {editing && (
        <form
          className={styles.editRow}
          onSubmit={(event) => {
            event.preventDefault();
            if (canSaveUninstallPassword(text)) void save(text.trim());
          }}
        >
          <input
            ref={field}
            className={styles.input}
            type="text"
            autoComplete="off"
            spellCheck={false}
            aria-label="New uninstall password"
            placeholder="At least 6 characters"
            value={text}
            onChange={(event) => setText(event.target.value)}
          />
          <Button
            size="sm"
            variant="primary"
            type="submit"
            busy={saving}
            busyLabel="Saving…"
            disabled={!canSaveUninstallPassword(text)}
          >
            Save
          </Button>
          <Button
            size="sm"
            disabled={saving}
            onClick={() => {
              setEditing(false);
              setText('');
            }}
          >
            Cancel
          </Button>
          {value !== null && (
            <Button size="sm" className={styles.dangerText} disabled={saving} onClick={() => void save(null)}>
              Clear
            </Button>
          )}
        </form>
      )}
      {error && (
        <p className={styles.error} role="alert">
          {error}
        </p>
      )}
    </Section>
  );
}
