// The GitHub accounts approved on one machine: the only identities its guard lets through (from guard
// 1.1.50). Loaded and saved with the version read; the service may answer with warnings.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { ReactElement } from 'react';
import { Check, Plus, RefreshCw, Save, X } from 'lucide-react';
import { Button, IconButton } from '../../kit/Button';
import { ConfirmDialog } from '../../kit/ConfirmDialog';
import { TextField } from '../../kit/Field';
import { failureText } from '../../kit/failure';
import type { ApprovedGitHubAccounts, EnforcementMode, GuardStatus } from '../types';
import { loadApprovedAccounts, loadMachineGuardStatus, saveApprovedAccounts } from './api';
import { sameEntries } from './entries';
import { loginProblem, normaliseLogin } from './githubLogin';
import styles from './Filter.module.css';

export interface ApprovedAccountsProps {
  vmId: string;
  canEdit: boolean;
  /** The machine's GitHub account restriction as stored (not as edited). */
  restrictionOn: boolean;
  /** The machine's web filter mode as stored. */
  storedMode: EnforcementMode;
}

export const EMPTY_LIST_QUESTION =
  'Save with no approved GitHub accounts? Every GitHub account will be blocked on this computer.';

export function ApprovedAccounts({
  vmId,
  canEdit,
  restrictionOn,
  storedMode,
}: ApprovedAccountsProps): ReactElement {
  const [stored, setStored] = useState<ApprovedGitHubAccounts | null>(null);
  const [logins, setLogins] = useState<string[]>([]);
  const [status, setStatus] = useState<GuardStatus | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const [typed, setTyped] = useState('');
  const [problem, setProblem] = useState<string | null>(null);
  const [warnings, setWarnings] = useState<string[]>([]);
  const [saving, setSaving] = useState(false);
  const [saved, setSaved] = useState(false);
  const [asking, setAsking] = useState(false);
  const [attempt, setAttempt] = useState(0);
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  useEffect(() => {
    let current = true;
    setFailure(null);
    loadApprovedAccounts(vmId).then(
      (accounts) => {
        if (!current) return;
        setStored(accounts);
        setLogins(accounts.logins);
      },
      (caught: unknown) =>
        current && setFailure(failureText(caught, "Failed to load this machine's approved GitHub accounts.")),
    );
    return () => {
      current = false;
    };
  }, [vmId, attempt]);

  // A machine that never reported (404) or a failed read shows nothing: the note is only a hint.
  useEffect(() => {
    let current = true;
    loadMachineGuardStatus(vmId).then(
      (s) => current && setStatus(s),
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [vmId]);

  const differs = stored !== null && !sameEntries(logins, stored.logins);

  const add = (): void => {
    const name = normaliseLogin(typed);
    const why = loginProblem(name, logins);
    if (why !== null) {
      setProblem(why);
      return;
    }
    setLogins((list) => [...list, name]);
    setTyped('');
    setProblem(null);
    setWarnings([]);
    setSaved(false);
  };

  const write = useCallback(async (): Promise<void> => {
    if (!stored) return;
    setSaving(true);
    setFailure(null);
    try {
      const answer = await saveApprovedAccounts(vmId, logins, stored.version);
      if (!alive.current) return;
      setStored(answer.accounts);
      setLogins(answer.accounts.logins);
      setWarnings(answer.warnings);
      setSaved(true);
    } catch (caught) {
      if (alive.current) setFailure(failureText(caught, 'Failed to save the approved GitHub accounts.'));
    } finally {
      if (alive.current) setSaving(false);
    }
  }, [vmId, logins, stored]);

  const save = (): void => {
    if (!differs || saving) return;
    if (logins.length === 0 && restrictionOn && storedMode === 'Enforce') {
      setAsking(true);
      return;
    }
    void write();
  };

  const count = stored === null ? '' : ` · ${logins.length} ${logins.length === 1 ? 'account' : 'accounts'}`;
  const storedEmpty = stored !== null && stored.logins.length === 0;

  return (
    <div className={styles.section}>
      {status !== null && status.approvedGitHubLoginCount === null && (
        <p className={[styles.note, styles.amber].join(' ')}>
          This computer&apos;s guard is older than 1.1.50 and still checks organization membership instead of
          this list. Install 1.1.50 or later to enforce it.
        </p>
      )}
      <h4 className={styles.sectionTitle} id={`${vmId}-accounts-title`}>
        Approved GitHub accounts<span className={styles.count}>{count}</span>
      </h4>
      <p className={styles.quiet}>
        Only these GitHub accounts can be used on this computer — for git and on github.com. Any other account
        is blocked and reported to you.
      </p>
      {!restrictionOn && (
        <p className={[styles.note, styles.grey].join(' ')}>
          GitHub account restriction is <strong>off</strong> for this computer, so this list is not enforced
          yet. Turn it on under “What the guard enforces”.
        </p>
      )}
      {restrictionOn && storedMode === 'Audit' && (
        <p className={[styles.note, styles.grey].join(' ')}>
          <strong>Audit mode</strong> — other accounts are reported, not blocked. Switch to Enforce to block
          them.
        </p>
      )}
      {restrictionOn && storedMode === 'Enforce' && storedEmpty && (
        <p role="alert" className={[styles.note, styles.red].join(' ')}>
          <strong>No GitHub accounts approved</strong> — every GitHub account is blocked on this computer.
        </p>
      )}

      {logins.length > 0 && (
        <ul className={styles.accounts} aria-labelledby={`${vmId}-accounts-title`}>
          {logins.map((login) => (
            <li key={login}>
              {login}
              {canEdit && (
                <IconButton
                  size="sm"
                  label={`Remove ${login}`}
                  icon={<X size={14} />}
                  disabled={saving}
                  onClick={() => {
                    setLogins((list) => list.filter((l) => l !== login));
                    setWarnings([]);
                    setSaved(false);
                  }}
                />
              )}
            </li>
          ))}
        </ul>
      )}

      {canEdit && (
        <div className={styles.addRow}>
          <TextField
            label="GitHub username"
            hideLabel
            value={typed}
            placeholder="GitHub username, e.g. octocat"
            error={problem ?? undefined}
            autoComplete="off"
            spellCheck={false}
            onChange={(e) => {
              setTyped(e.target.value);
              setProblem(null);
            }}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && !saving && stored !== null && typed.trim() !== '') {
                e.preventDefault();
                add();
              }
            }}
          />
          <Button
            icon={<Plus size={16} />}
            disabled={saving || stored === null || typed.trim() === ''}
            onClick={add}
          >
            Add
          </Button>
        </div>
      )}

      {warnings.map((w) => (
        <p key={w} className={[styles.note, styles.amber].join(' ')}>
          {w}
        </p>
      ))}
      {failure && (
        <div role="alert" className={[styles.note, styles.red].join(' ')}>
          <p>{failure}</p>
          <div className={styles.noteActions}>
            <Button size="sm" icon={<RefreshCw size={14} />} onClick={() => setAttempt((n) => n + 1)}>
              Reload
            </Button>
          </div>
        </div>
      )}

      {canEdit && (
        <div className={styles.footer}>
          {saved && !differs && (
            <span className={styles.saved} role="status">
              <Check size={16} aria-hidden="true" /> Saved — reaches the computer within about 5 minutes.
            </span>
          )}
          {differs && <span className={styles.quiet}>Unsaved changes — press “Save accounts”.</span>}
          <Button
            variant="primary"
            icon={<Save size={16} />}
            disabled={!differs}
            busy={saving}
            busyLabel="Saving…"
            onClick={save}
          >
            Save accounts
          </Button>
        </div>
      )}
      <ConfirmDialog
        open={asking}
        title="No approved GitHub accounts"
        body={EMPTY_LIST_QUESTION}
        tone="danger"
        confirmLabel="Save"
        busyLabel="Saving…"
        onConfirm={() => undefined}
        onConfirmed={() => {
          setAsking(false);
          void write();
        }}
        onClose={() => setAsking(false)}
      />
    </div>
  );
}
