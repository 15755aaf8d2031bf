// A list field as a text area: the administrator's own text stays while its entries equal the value, and
// is rewritten one entry per line when the value changes from outside (a load, a reset, a save, a button
// that appends names). "From outside" is any value other than the list this area last handed up.
import { useEffect, useRef, useState } from 'react';
import type { ReactElement, ReactNode } from 'react';
import { TextArea } from '../../kit/Field';
import type { DomainFinding } from './domains';
import { DomainFindings } from './DomainFindings';

export interface ListAreaProps {
  label: ReactNode;
  value: readonly string[];
  parse: (text: string) => string[];
  onChange: (entries: string[]) => void;
  placeholder?: string;
  hint?: ReactNode;
  rows?: number;
  disabled?: boolean;
  findings?: readonly DomainFinding[];
}

export function ListArea({
  label,
  value,
  parse,
  onChange,
  placeholder,
  hint,
  rows = 4,
  disabled,
  findings = [],
}: ListAreaProps): ReactElement {
  const [text, setText] = useState(() => value.join('\n'));
  const handedUp = useRef<readonly string[]>(value);
  useEffect(() => {
    if (value === handedUp.current) return;
    handedUp.current = value;
    setText(value.join('\n'));
  }, [value]);
  return (
    <div>
      <TextArea
        label={label}
        value={text}
        rows={rows}
        placeholder={placeholder}
        hint={hint}
        disabled={disabled}
        spellCheck={false}
        onChange={(e) => {
          const entries = parse(e.target.value);
          handedUp.current = entries;
          setText(e.target.value);
          onChange(entries);
        }}
      />
      <DomainFindings findings={findings} />
    </div>
  );
}
