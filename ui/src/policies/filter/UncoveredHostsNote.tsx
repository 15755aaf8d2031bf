// The GitHub hosts that the account check cannot cover, when Enforce and the restriction are on and
// neither website list names them; with a button that blocks the missing ones.
import type { ReactElement } from 'react';
import { Button } from '../../kit/Button';
import { UNCOVERED_GITHUB_HOSTS, uncoveredHostsMissing } from './entries';
import styles from './Filter.module.css';

export interface UncoveredHostsNoteProps {
  active: boolean;
  blocked: readonly string[];
  allowed: readonly string[];
  canEdit: boolean;
  onBlock: (hosts: string[]) => void;
}

export function UncoveredHostsNote({
  active,
  blocked,
  allowed,
  canEdit,
  onBlock,
}: UncoveredHostsNoteProps): ReactElement | null {
  const missing = uncoveredHostsMissing(blocked, allowed);
  if (!active || missing.length === 0) return null;
  return (
    <div className={[styles.note, styles.amber].join(' ')}>
      <p>
        {`${UNCOVERED_GITHUB_HOSTS[0]} (the browser editor) and ${UNCOVERED_GITHUB_HOSTS[1]} aren't covered by the account check — they don't show which GitHub account is signed in. Nothing blocks them automatically.`}
      </p>
      {canEdit && (
        <div className={styles.noteActions}>
          <Button size="sm" onClick={() => onBlock(missing)}>
            + Block {missing.join(' & ')}
          </Button>
        </div>
      )}
    </div>
  );
}
