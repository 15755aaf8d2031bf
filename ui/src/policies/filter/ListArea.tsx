// A list field as a text area: the administrator's own text stays while its entries equal the value, and
// is rewritten one entry per line when the value changes from outside (a load, a reset, a save, a button
// that appends names).
import { useEffect, useState } from 'react';
import type { ReactElement, ReactNode } from 'react';
import { TextArea } from '../../kit/Field';
import type { DomainFinding } from './domains';
import { DomainFindings } from './DomainFindings';
import { sameEntries } from './entries';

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
  useEffect(() => {
    setText((own) => (sameEntries(parse(own), value) ? own : value.join('\n')));
  }, [value, parse]);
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
          setText(e.target.value);
          onChange(parse(e.target.value));
        }}
      />
      <DomainFindings findings={findings} />
    </div>
  );
}
