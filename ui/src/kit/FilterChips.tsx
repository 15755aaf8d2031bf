// FilterChips: a labelled group of pressed-toggle buttons, one of which is the active filter.
//   <FilterChips label="Result" value={result} onSelect={setResult}
//     chips={[{ value: 'success', label: 'Success', tone: 'green' }, ...]} />
// `tone` colours a chip when pressed (grey, the default, is neutral); `appearance` picks a soft
// tint or a solid fill for the pressed chip.
import type { ReactElement, ReactNode } from 'react';
import type { ToneColour } from './Badge';
import styles from './FilterChips.module.css';

export interface FilterChip<V extends string> {
  value: V;
  label: ReactNode;
  tone?: ToneColour;
}

export interface FilterChipsProps<V extends string> {
  /** The group's accessible name. */
  label: string;
  chips: readonly FilterChip<V>[];
  /** The pressed chip's value; null when none is pressed. */
  value: V | null;
  onSelect: (value: V) => void;
  size?: 'sm' | 'md';
  appearance?: 'soft' | 'solid';
  className?: string;
}

export function FilterChips<V extends string>({
  label,
  chips,
  value,
  onSelect,
  size = 'sm',
  appearance = 'soft',
  className,
}: FilterChipsProps<V>): ReactElement {
  return (
    <div
      className={[styles.chips, className].filter(Boolean).join(' ')}
      role="group"
      aria-label={label}
      data-size={size}
      data-appearance={appearance}
    >
      {chips.map((chip) => (
        <button
          key={chip.value}
          type="button"
          className={styles.chip}
          data-tone={chip.tone ?? 'grey'}
          aria-pressed={value === chip.value}
          onClick={() => onSelect(chip.value)}
        >
          {chip.label}
        </button>
      ))}
    </div>
  );
}
