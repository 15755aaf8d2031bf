// Button and IconButton: every clickable action of the console.
//   <Button variant="primary" icon={<Plus size={16} />} onClick={add}>Add VM</Button>
//   <Button busy busyLabel="Saving…">Save</Button>            (spinner, disabled while busy)
//   <IconButton label="Close" icon={<X size={16} />} onClick={close} />   (label is the accessible name)
//   <Button edits onClick={save}>Save</Button>   (changes something: disabled in a read-only region)
// Variants: primary (accent), secondary (default), ghost, subtle, danger, dangerSubtle. Sizes: sm, md, lg.
import { forwardRef } from 'react';
import type { ButtonHTMLAttributes, ReactElement, ReactNode } from 'react';
import { useReadOnly } from './readOnly';
import { Spinner } from './Spinner';
import styles from './Button.module.css';

export type ButtonVariant = 'primary' | 'secondary' | 'ghost' | 'subtle' | 'danger' | 'dangerSubtle';
export type ButtonSize = 'sm' | 'md' | 'lg';

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  /** Leading icon (lucide element). Replaced by a spinner while busy. */
  icon?: ReactNode;
  /** Shows a spinner, swaps the text for `busyLabel` when given, and disables the button. */
  busy?: boolean;
  busyLabel?: ReactNode;
  block?: boolean;
  /** The button changes something, so a read-only region disables it. */
  edits?: boolean;
}

const ICON_SIZE: Record<ButtonSize, number> = { sm: 14, md: 16, lg: 18 };

export function buttonClassName(variant: ButtonVariant = 'secondary', size: ButtonSize = 'md'): string {
  return [styles.button, styles[variant], size !== 'md' ? styles[size] : ''].filter(Boolean).join(' ');
}

export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  {
    variant = 'secondary',
    size = 'md',
    icon,
    busy = false,
    busyLabel,
    block,
    className,
    children,
    disabled,
    type,
    edits = false,
    ...rest
  },
  ref,
): ReactElement {
  const locked = useReadOnly() && edits;
  const classes = [buttonClassName(variant, size), block ? styles.block : '', className]
    .filter(Boolean)
    .join(' ');
  return (
    <button
      ref={ref}
      type={type ?? 'button'}
      className={classes}
      disabled={disabled || busy || locked}
      aria-busy={busy || undefined}
      {...rest}
    >
      {busy ? <Spinner size={ICON_SIZE[size]} /> : icon}
      {busy && busyLabel !== undefined ? busyLabel : children}
    </button>
  );
});

export interface IconButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'children'> {
  /** Accessible name; also shown as the native tooltip unless `title` is given. */
  label: string;
  icon: ReactNode;
  variant?: ButtonVariant;
  size?: ButtonSize;
  /** The button changes something, so a read-only region disables it. */
  edits?: boolean;
}

export const IconButton = forwardRef<HTMLButtonElement, IconButtonProps>(function IconButton(
  { label, icon, variant = 'ghost', size = 'md', className, title, type, edits = false, disabled, ...rest },
  ref,
): ReactElement {
  const locked = useReadOnly() && edits;
  return (
    <button
      ref={ref}
      type={type ?? 'button'}
      aria-label={label}
      title={title ?? label}
      className={[buttonClassName(variant, size), styles.icon, className].filter(Boolean).join(' ')}
      disabled={disabled || locked}
      {...rest}
    >
      {icon}
    </button>
  );
});
