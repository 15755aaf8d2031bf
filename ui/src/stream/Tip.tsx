// A tooltip over a stream control. A disabled button gets no pointer events, so the tip sits on a
// wrapper around it and still explains why the control is off.
import { Tooltip } from 'radix-ui';
import type { ReactElement } from 'react';
import styles from './Tip.module.css';

export function Tip({ text, children }: { text: string; children: ReactElement }): ReactElement {
  return (
    <Tooltip.Root delayDuration={300}>
      <Tooltip.Trigger asChild>
        <span className={styles.trigger}>{children}</span>
      </Tooltip.Trigger>
      <Tooltip.Portal>
        <Tooltip.Content side="top" sideOffset={8} className={styles.tip}>
          {text}
        </Tooltip.Content>
      </Tooltip.Portal>
    </Tooltip.Root>
  );
}
