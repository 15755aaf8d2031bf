// Spinner: the kit's one progress indicator. Decorative by default; give `label` when it stands
// alone so screen readers hear what is happening: <Spinner label="Loading virtual machines" />.
import type { ReactElement } from 'react';
import { LoaderCircle } from 'lucide-react';
import styles from './Spinner.module.css';

export interface SpinnerProps {
  size?: number;
  label?: string;
  className?: string;
}

export function Spinner({ size = 16, label, className }: SpinnerProps): ReactElement {
  const icon = (
    <LoaderCircle
      size={size}
      className={[styles.spinner, className].filter(Boolean).join(' ')}
      aria-hidden="true"
    />
  );
  if (!label) return icon;
  return (
    <span role="status" style={{ display: 'inline-flex', alignItems: 'center' }}>
      {icon}
      <span className="ov-visually-hidden">{label}</span>
    </span>
  );
}
