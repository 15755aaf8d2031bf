// Badge (pill): a short coloured label for a state or a count.
//   <Badge tone="success" dot>Enforced</Badge>   <Badge tone="danger" icon={<Lock size={12} />}>Locked</Badge>
//   <Badge tone="warning" dot pulse>Connecting</Badge>   (pulsing dot for states in motion)
// Tones map to the theme's status colours; `colour` accepts the workstation colour names directly.
import type { HTMLAttributes, ReactElement, ReactNode } from 'react';
import styles from './Badge.module.css';

export type Tone = 'neutral' | 'success' | 'warning' | 'danger' | 'info' | 'accent';
/** The colour names the console's record helpers speak in. */
export type ToneColour = 'green' | 'amber' | 'grey' | 'blue' | 'red';

const COLOUR_TONE: Record<ToneColour, Tone> = {
  green: 'success',
  amber: 'warning',
  grey: 'neutral',
  blue: 'info',
  red: 'danger',
};

export function toneOfColour(colour: ToneColour): Tone {
  return COLOUR_TONE[colour];
}

export interface BadgeProps extends HTMLAttributes<HTMLSpanElement> {
  tone?: Tone;
  dot?: boolean;
  pulse?: boolean;
  icon?: ReactNode;
  size?: 'md' | 'lg';
  variant?: 'soft' | 'outline';
}

export function Badge({
  tone = 'neutral',
  dot,
  pulse,
  icon,
  size = 'md',
  variant = 'soft',
  className,
  children,
  ...rest
}: BadgeProps): ReactElement {
  const classes = [
    styles.badge,
    styles[tone],
    size === 'lg' ? styles.lg : '',
    variant === 'outline' ? styles.outline : '',
    className,
  ]
    .filter(Boolean)
    .join(' ');
  return (
    <span className={classes} {...rest}>
      {dot && (
        <span
          className={[styles.dot, pulse ? styles.pulse : ''].filter(Boolean).join(' ')}
          data-pulse={pulse ? 'true' : undefined}
          aria-hidden="true"
        />
      )}
      {icon}
      {children}
    </span>
  );
}
