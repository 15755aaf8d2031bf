// SelectionCheckbox: the square check box of a selectable row or of the "select all" header.
//   <SelectionCheckbox label="Select all recordings" checked={all ? true : some ? 'mixed' : false}
//                      onCheckedChange={(on) => selectAll(on)} />
//   <SelectionCheckbox label={`Select ${row.vm}`} checked={selected.has(row.id)} onCheckedChange={…} />
// A click on it never reaches a clickable row beneath.
import type { ReactElement } from 'react';
import { Checkbox } from 'radix-ui';
import { Check, Minus } from 'lucide-react';
import styles from './SelectionCheckbox.module.css';

export interface SelectionCheckboxProps {
  label: string;
  checked: boolean | 'mixed';
  onCheckedChange: (checked: boolean) => void;
  disabled?: boolean;
  className?: string;
}

export function SelectionCheckbox({
  label,
  checked,
  onCheckedChange,
  disabled,
  className,
}: SelectionCheckboxProps): ReactElement {
  return (
    <Checkbox.Root
      aria-label={label}
      className={[styles.box, className].filter(Boolean).join(' ')}
      checked={checked === 'mixed' ? 'indeterminate' : checked}
      disabled={disabled}
      // From "mixed", a click selects everything.
      onCheckedChange={(next) => onCheckedChange(next === true)}
      onClick={(event) => event.stopPropagation()}
      onKeyDown={(event) => event.stopPropagation()}
    >
      <Checkbox.Indicator className={styles.indicator}>
        {checked === 'mixed' ? (
          <Minus size={12} strokeWidth={3.5} aria-hidden="true" />
        ) : (
          <Check size={12} strokeWidth={3.5} aria-hidden="true" />
        )}
      </Checkbox.Indicator>
    </Checkbox.Root>
  );
}
