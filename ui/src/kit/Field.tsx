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
    <div className={classes(styles.field, className)}>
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

interface CommonFieldProps {
  label?: ReactNode;
  hideLabel?: boolean;
  hint?: ReactNode;
  error?: ReactNode;
  fieldSize?: 'sm' | 'md';
  /** Class of the outer wrapper (label + control). */
  wrapperClassName?: string;
}

interface FieldParts<Rest> {
  /** Props for FieldFrame. */
  frame: Omit<FieldFrameProps, 'children'>;
  /** Props every control carries: its id, whether it is required, and what describes it. */
  control: {
    id: string;
    required?: boolean;
    'aria-invalid'?: true;
    'aria-describedby'?: string;
  };
  sizeClass: string | undefined;
  /** The caller's remaining props, for the control itself. */
  rest: Rest;
}

// Splits a control's props into the frame's, the shared control attributes and the rest, so each control
// only says what is its own.
function useFieldParts<P extends CommonFieldProps & { id?: string; required?: boolean }>({
  label,
  hideLabel,
  hint,
  error,
  fieldSize = 'md',
  wrapperClassName,
  id,
  required,
  ...rest
}: P): FieldParts<Omit<P, keyof CommonFieldProps | 'id' | 'required'>> {
  const autoId = useId();
  const inputId = id ?? autoId;
  let described: string | undefined;
  if (error) described = `${inputId}-error`;
  else if (hint) described = `${inputId}-hint`;
  return {
    frame: { id: inputId, label, hideLabel, required, hint, error, className: wrapperClassName },
    control: {
      id: inputId,
      required,
      'aria-invalid': error ? true : undefined,
      'aria-describedby': described,
    },
    sizeClass: fieldSize === 'sm' ? styles.sm : '',
    rest,
  };
}

function classes(...names: (string | undefined)[]): string {
  return names.filter(Boolean).join(' ');
}

export interface TextFieldProps extends InputHTMLAttributes<HTMLInputElement>, CommonFieldProps {
  /** Leading icon inside the control. */
  icon?: ReactNode;
}

export const TextField = forwardRef<HTMLInputElement, TextFieldProps>(function TextField(
  { icon, className, ...props },
  ref,
): ReactElement {
  const { frame, control, sizeClass, rest } = useFieldParts(props);
  const input = (
    <input ref={ref} {...control} className={classes(styles.control, sizeClass, className)} {...rest} />
  );
  return (
    <FieldFrame {...frame}>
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
  { className, ...props },
  ref,
): ReactElement {
  // A text area has one size; fieldSize is accepted for a uniform API and ignored.
  const { frame, control, rest } = useFieldParts(props);
  return (
    <FieldFrame {...frame}>
      <textarea
        ref={ref}
        {...control}
        className={classes(styles.control, styles.textarea, className)}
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
  { options, placeholder, className, ...props },
  ref,
): ReactElement {
  const { frame, control, sizeClass, rest } = useFieldParts(props);
  return (
    <FieldFrame {...frame}>
      <div className={styles.selectWrap}>
        <select
          ref={ref}
          {...control}
          className={classes(styles.control, styles.select, sizeClass, className)}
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
