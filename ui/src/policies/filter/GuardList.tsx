// One of a machine's guard lists as a text area: its label with the entry count, one entry per line or
// comma, and the edit handed up under the list's own key.
//   <GuardList field="blockedDomains" label="Blocked websites" lists={lists} disabled={locked} onEdit={edit} … />
import type { ReactElement } from 'react';
import type { WebFilterListKey, WebFilterLists } from '../types';
import type { DomainFinding } from './domains';
import { entryCount, lineOrCommaEntries } from './entries';
import { ListArea } from './ListArea';
import styles from './Filter.module.css';

export interface GuardListProps {
  field: WebFilterListKey;
  label: string;
  placeholder: string;
  hint?: string;
  findings?: readonly DomainFinding[];
  lists: WebFilterLists;
  disabled: boolean;
  onEdit: (change: Partial<WebFilterLists>) => void;
}

export function GuardList({
  field,
  label,
  placeholder,
  hint,
  findings,
  lists,
  disabled,
  onEdit,
}: GuardListProps): ReactElement {
  const value = lists[field];
  return (
    <ListArea
      label={
        <>
          {label} <span className={styles.count}>· {entryCount(value.length)}</span>
        </>
      }
      value={value}
      parse={lineOrCommaEntries}
      rows={3}
      placeholder={placeholder}
      hint={hint}
      disabled={disabled}
      findings={findings}
      onChange={(entries) => onEdit({ [field]: entries })}
    />
  );
}
