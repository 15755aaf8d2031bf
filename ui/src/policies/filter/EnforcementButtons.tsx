// The enforcement mode as two buttons, the chosen one pressed.
import type { ReactElement } from 'react';
import { Button } from '../../kit/Button';
import type { EnforcementMode } from '../types';
import styles from './Filter.module.css';

export interface EnforcementButtonsProps {
  title: string;
  labels: Record<EnforcementMode, string>;
  caption: string;
  mode: EnforcementMode;
  disabled?: boolean;
  onChange: (mode: EnforcementMode) => void;
}

export function EnforcementButtons({
  title,
  labels,
  caption,
  mode,
  disabled,
  onChange,
}: EnforcementButtonsProps): ReactElement {
  return (
    <div className={styles.section} role="group" aria-label={title}>
      <h3 className={styles.sectionTitle}>{title}</h3>
      <div className={styles.modeButtons}>
        {(['Audit', 'Enforce'] as const).map((m) => (
          <Button
            key={m}
            size="sm"
            variant={mode === m ? 'primary' : 'secondary'}
            aria-pressed={mode === m}
            disabled={disabled}
            onClick={() => onChange(m)}
          >
            {labels[m]}
          </Button>
        ))}
      </div>
      <p className={styles.quiet}>{caption}</p>
    </div>
  );
}
