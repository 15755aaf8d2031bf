// A labelled input of the sign-in and employee screens.
//   <AuthField label="Email" type="email" value={email} onValueChange={setEmail} />
// `id` fixes the input's id (the hint's is `${id}-hint`); `hideLabel` keeps the label for assistive
// technology only; `trailing` sits inside the input's right edge (the password reveal button).
import { forwardRef, useId } from 'react';
import type { InputHTMLAttributes, ReactElement, ReactNode } from 'react';
import styles from './forms.module.css';

export interface AuthFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'onChange'> {
  label: string;
  hideLabel?: boolean;
  hint?: string;
  trailing?: ReactNode;
  onValueChange: (value: string) => void;
}

export const AuthField = forwardRef<HTMLInputElement, AuthFieldProps>(function AuthField(
  { label, hideLabel, hint, trailing, onValueChange, className, id: givenId, ...rest },
  ref,
): ReactElement {
  const autoId = useId();
  const id = givenId ?? autoId;
  const input = (
    <input
      ref={ref}
      id={id}
      className={[styles.input, className].filter(Boolean).join(' ')}
      aria-describedby={hint ? `${id}-hint` : undefined}
      onChange={(e) => onValueChange(e.target.value)}
      {...rest}
    />
  );
  return (
    <div className={styles.field}>
      <label htmlFor={id} className={hideLabel ? 'ov-visually-hidden' : styles.label}>
        {label}
      </label>
      {trailing === undefined ? (
        input
      ) : (
        <div className={styles.passwordWrap}>
          {input}
          {trailing}
        </div>
      )}
      {hint && (
        <span id={`${id}-hint`} className={styles.hint}>
          {hint}
        </span>
      )}
    </div>
  );
});
