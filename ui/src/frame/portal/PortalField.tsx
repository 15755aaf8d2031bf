// A labelled input of the employee screens.
import { useId } from 'react';
import type { InputHTMLAttributes, ReactElement } from 'react';
import styles from '../signin/forms.module.css';

export interface PortalFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'onChange'> {
  label: string;
  hint?: string;
  onValueChange: (value: string) => void;
}

export function PortalField({
  label,
  hint,
  onValueChange,
  className,
  ...rest
}: PortalFieldProps): ReactElement {
  const id = useId();
  return (
    <div className={styles.field}>
      <label htmlFor={id} className={styles.label}>
        {label}
      </label>
      <input
        id={id}
        className={[styles.input, className].filter(Boolean).join(' ')}
        aria-describedby={hint ? `${id}-hint` : undefined}
        onChange={(e) => onValueChange(e.target.value)}
        {...rest}
      />
      {hint && (
        <span id={`${id}-hint`} className={styles.hint}>
          {hint}
        </span>
      )}
    </div>
  );
}
