// "Copy": puts a value on the clipboard; says "Copied" for a moment, or "Copy failed".
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Copy } from 'lucide-react';
import { Button } from '../kit/Button';

export function CopyButton({
  label,
  value,
  text = 'Copy',
}: {
  /** What is copied, when the button's text does not say it. */
  label?: string;
  value: string;
  text?: string;
}): ReactElement {
  const [outcome, setOutcome] = useState<'copied' | 'failed' | null>(null);
  useEffect(() => {
    if (!outcome) return undefined;
    const timer = window.setTimeout(() => setOutcome(null), 2000);
    return () => window.clearTimeout(timer);
  }, [outcome]);
  return (
    <Button
      size="sm"
      icon={<Copy size={14} />}
      aria-label={label ? `${text} ${label}` : undefined}
      onClick={() =>
        void Promise.resolve()
          .then(() => navigator.clipboard.writeText(value))
          .then(
            () => setOutcome('copied'),
            () => setOutcome('failed'),
          )
      }
    >
      {outcome === 'copied' ? 'Copied' : outcome === 'failed' ? 'Copy failed' : text}
    </Button>
  );
}
