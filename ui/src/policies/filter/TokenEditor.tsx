// The GitHub organisation token of one web filter policy: write-only. The state says whether one is
// stored; a new one can be pasted, or the stored one cleared. The token is never shown or read back.
import { useId, useState } from 'react';
import type { ReactElement } from 'react';
import { Eraser, KeyRound } from 'lucide-react';
import { Button } from '../../kit/Button';
import { ConfirmDialog } from '../../kit/ConfirmDialog';
import { failureText } from '../../kit/failure';
import type { WebFilterPolicy } from '../types';
import type { TokenCalls } from './api';
import styles from './Filter.module.css';

export interface TokenEditorProps {
  policy: Pick<WebFilterPolicy, 'gitHubOrgTokenConfigured' | 'gitHubOrgTokenUpdatedUtc'>;
  canEdit: boolean;
  calls: TokenCalls;
  /** The answer of a save or clear: the policy as stored now. */
  onPolicy: (policy: WebFilterPolicy) => void;
}

export const CLEAR_TOKEN_QUESTION =
  'Clear the configured GitHub org token? Private-org membership checks will stop working on this machine until a new token is set.';

export function TokenEditor({ policy, canEdit, calls, onPolicy }: TokenEditorProps): ReactElement {
  const id = useId();
  const [input, setInput] = useState('');
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<{ ok: boolean; text: string } | null>(null);
  const [asking, setAsking] = useState(false);
  const configured = policy.gitHubOrgTokenConfigured;
  const when = policy.gitHubOrgTokenUpdatedUtc
    ? ` · ${new Date(policy.gitHubOrgTokenUpdatedUtc).toLocaleDateString()}`
    : '';

  const save = async (): Promise<void> => {
    const token = input.trim();
    if (token === '') {
      setResult({ ok: false, text: 'Paste a fine-grained personal access token first.' });
      return;
    }
    setBusy(true);
    setResult(null);
    try {
      onPolicy(await calls.save(token));
      setInput('');
      setResult({ ok: true, text: 'Token saved.' });
    } catch (caught) {
      setResult({ ok: false, text: failureText(caught, 'Failed to save the GitHub org token.') });
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className={styles.token}>
      <div className={styles.tokenHead}>
        {canEdit ? (
          <label htmlFor={id} className={styles.tokenLabel}>
            GitHub organization token
          </label>
        ) : (
          <span className={styles.tokenLabel}>GitHub organization token</span>
        )}
        <span className={styles.count}>{configured ? `Configured${when}` : 'Not configured'}</span>
      </div>
      <p className={styles.quiet}>
        A fine-grained personal access token scoped to read-only Members access on the approved organizations
        above. Required for the guard to verify private org membership against the GitHub API — without it,
        GitHub account restriction can&apos;t tell a member from a non-member and reports Unknown rather than
        blocking anyone.
      </p>
      {canEdit && (
        <div className={styles.tokenRow}>
          <input
            id={id}
            type="password"
            autoComplete="off"
            spellCheck={false}
            value={input}
            placeholder={configured ? 'Paste a new token to replace the configured one' : 'github_pat_…'}
            onChange={(e) => {
              setInput(e.target.value);
              setResult(null);
            }}
          />
          <Button icon={<KeyRound size={16} />} busy={busy} busyLabel="Saving…" onClick={() => void save()}>
            Save token
          </Button>
          {configured && (
            <Button
              variant="dangerSubtle"
              icon={<Eraser size={16} />}
              disabled={busy}
              onClick={() => {
                setResult(null);
                setAsking(true);
              }}
            >
              Clear
            </Button>
          )}
        </div>
      )}
      {result && (
        <p className={result.ok ? styles.ok : styles.failure} role={result.ok ? 'status' : 'alert'}>
          {result.text}
        </p>
      )}
      <ConfirmDialog
        open={asking}
        title="Clear the GitHub org token"
        body={CLEAR_TOKEN_QUESTION}
        tone="danger"
        confirmLabel="Clear"
        busyLabel="Clearing…"
        onConfirm={async () => onPolicy(await calls.clear())}
        onConfirmed={() => {
          setAsking(false);
          setResult({ ok: true, text: 'Token cleared.' });
        }}
        onClose={() => setAsking(false)}
      />
    </div>
  );
}
