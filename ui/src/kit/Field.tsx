// Form controls with the kit's look: TextField, TextArea and Select (a styled native select, so it is
// keyboard- and screen-reader-friendly everywhere, including the desktop host's web view).
//   <TextField label="VM Name" value={name} onChange={(e) => setName(e.target.value)} required />
//   <TextField label="Search" hideLabel icon={<Search size={15} />} placeholder="Search…" />
//   <Select label="Department" value={dept} onChange={(e) => setDept(e.target.value)}
//           options={DEPARTMENTS.map((d) => ({ value: d, label: d }))} />
// `error` marks the control invalid and shows the text under it; `hint` is a quiet help line.
import { forwardRef, useId } from 'react';
import type {
  InputHTMLAttributes,
  ReactElement,
  ReactNode,
  SelectHTMLAttributes,
  TextareaHTMLAttributes,
} from 'react';
import { ChevronDown } from 'lucide-react';
import styles from './Field.module.css';

interface FieldFrameProps {
  id: string;
  label?: ReactNode;
  hideLabel?: boolean;
  required?: boolean;
  hint?: ReactNode;
  error?: ReactNode;
  className?: string;
  children: ReactNode;
}

function FieldFrame({
  id,
  label,
  hideLabel,
  required,
  hint,
  error,
  className,
  children,
}: FieldFrameProps): ReactElement {
  return (
    <div className={[styles.field, className].filter(Boolean).join(' ')}>
      {label !== undefined && (
        <label htmlFor={id} className={hideLabel ? 'ov-visually-hidden' : styles.label}>
          {label}
          {required && !hideLabel && (
            <span className={styles.required} aria-hidden="true">
              *
            </span>
          )}
        </label>
      )}
      {children}
      {hint && !error && (
        <span id={`${id}-hint`} className={styles.hint}>
          {hint}
        </span>
      )}
      {error && (
        <span id={`${id}-error`} className={styles.error}>
          {error}
        </span>
      )}
    </div>
  );
}

function describedBy(id: string, hint: ReactNode, error: ReactNode): string | undefined {
  if (error) return `${id}-error`;
  if (hint) return `${id}-hint`;
  return undefined;
}

interface CommonFieldProps {
  label?: ReactNode;
  hideLabel?: boolean;
  hint?: ReactNode;
  error?: ReactNode;
  fieldSize?: 'sm' | 'md';
  /** Class of the outer wrapper (label + control). */
  wrapperClassName?: string;
}

export interface TextFieldProps extends InputHTMLAttributes<HTMLInputElement>, CommonFieldProps {
  /** Leading icon inside the control. */
  icon?: ReactNode;
}

export const TextField = forwardRef<HTMLInputElement, TextFieldProps>(function TextField(
  {
    label,
    hideLabel,
    hint,
    error,
    fieldSize = 'md',
    wrapperClassName,
    icon,
    id,
    className,
    required,
    ...rest
  },
  ref,
): ReactElement {
  const autoId = useId();
  const inputId = id ?? autoId;
  const input = (
    <input
      ref={ref}
      id={inputId}
      required={required}
      aria-invalid={error ? true : undefined}
      aria-describedby={describedBy(inputId, hint, error)}
      className={[styles.control, fieldSize === 'sm' ? styles.sm : '', className].filter(Boolean).join(' ')}
      {...rest}
    />
  );
  return (
    <FieldFrame
      id={inputId}
      label={label}
      hideLabel={hideLabel}
      required={required}
      hint={hint}
      error={error}
      className={wrapperClassName}
    >
      {icon ? (
        <div className={styles.withIcon}>
          {icon}
          {input}
        </div>
      ) : (
        input
      )}
    </FieldFrame>
  );
});

export interface TextAreaProps extends TextareaHTMLAttributes<HTMLTextAreaElement>, CommonFieldProps {}

export const TextArea = forwardRef<HTMLTextAreaElement, TextAreaProps>(function TextArea(
  { label, hideLabel, hint, error, wrapperClassName, id, className, required, fieldSize: _size, ...rest },
  ref,
): ReactElement {
  const autoId = useId();
  const inputId = id ?? autoId;
  return (
    <FieldFrame
      id={inputId}
      label={label}
      hideLabel={hideLabel}
      required={required}
      hint={hint}
      error={error}
      className={wrapperClassName}
    >
      <textarea
        ref={ref}
        id={inputId}
        required={required}
        aria-invalid={error ? true : undefined}
        aria-describedby={describedBy(inputId, hint, error)}
        className={[styles.control, styles.textarea, className].filter(Boolean).join(' ')}
        {...rest}
      />
    </FieldFrame>
  );
});

export interface SelectOption {
  value: string;
  label: string;
  disabled?: boolean;
}

export interface SelectProps extends SelectHTMLAttributes<HTMLSelectElement>, CommonFieldProps {
  options: readonly SelectOption[];
  /** A first, empty choice such as "Select a department". */
  placeholder?: string;
}

export const Select = forwardRef<HTMLSelectElement, SelectProps>(function Select(
  {
    label,
    hideLabel,
    hint,
    error,
    fieldSize = 'md',
    wrapperClassName,
    options,
    placeholder,
    id,
    className,
    required,
    ...rest
  },
  ref,
): ReactElement {
  const autoId = useId();
  const inputId = id ?? autoId;
  return (
    <FieldFrame
      id={inputId}
      label={label}
      hideLabel={hideLabel}
      required={required}
      hint={hint}
      error={error}
      className={wrapperClassName}
    >
      <div className={styles.selectWrap}>
        <select
          ref={ref}
          id={inputId}
          required={required}
          aria-invalid={error ? true : undefined}
          aria-describedby={describedBy(inputId, hint, error)}
          className={[styles.control, styles.select, fieldSize === 'sm' ? styles.sm : '', className]
            .filter(Boolean)
            .join(' ')}
          {...rest}
        >
          {placeholder !== undefined && <option value="">{placeholder}</option>}
          {options.map((o) => (
            <option key={o.value} value={o.value} disabled={o.disabled}>
              {o.label}
            </option>
          ))}
        </select>
        <ChevronDown size={16} aria-hidden="true" />
      </div>
    </FieldFrame>
  );
});
