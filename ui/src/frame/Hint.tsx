// A small tooltip for the frame's icon controls (collapsed sidebar entries, theme toggle).
import { Tooltip } from 'radix-ui';
import type { ReactElement, ReactNode } from 'react';
import styles from './Hint.module.css';

export interface HintProps {
  text: string;
  side?: 'top' | 'right' | 'bottom' | 'left';
  /** Without text the trigger renders bare (for example an expanded sidebar entry). */
  disabled?: boolean;
  children: ReactElement;
}

export function Hint({ text, side = 'bottom', disabled, children }: HintProps): ReactNode {
  if (disabled) return children;
  return (
    <Tooltip.Root delayDuration={250}>
      <Tooltip.Trigger asChild>{children}</Tooltip.Trigger>
      <Tooltip.Portal>
        <Tooltip.Content side={side} sideOffset={8} className={styles.hint}>
          {text}
        </Tooltip.Content>
      </Tooltip.Portal>
    </Tooltip.Root>
  );
}
