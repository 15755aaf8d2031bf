// One operational setting: its label and chips, its control, its hint and the per-machine notes.
import { useId, type ReactElement } from 'react';
import { ChevronDown } from 'lucide-react';
import { Badge } from '../kit/Badge';
import { Button } from '../kit/Button';
import { clearLabel, isOverridden, type FieldRule } from './fields';
import type { SettingEntry } from './types';
import fieldStyles from '../kit/Field.module.css';
import styles from './Settings.module.css';

export interface SettingFieldProps {
  rule: FieldRule;
  entry: SettingEntry;
  value: string;
  editable: boolean;
  machineTarget: boolean;
  superAdmin: boolean;
  clearing: boolean;
  clearDisabled: boolean;
  onEdit: (key: string, value: string) => void;
  onClear: (key: string) => void;
}

export function SettingField({
  rule,
  entry,
  value,
  editable,
  machineTarget,
  superAdmin,
  clearing,
  clearDisabled,
  onEdit,
  onClear,
}: SettingFieldProps): ReactElement {
  const id = useId();
  const hintId = `${id}-hint`;
  const common = {
    id,
    disabled: !editable,
    'aria-describedby': hintId,
    className: fieldStyles.control,
  };
  let control: ReactElement;
  if (rule.control.kind === 'select' || rule.control.kind === 'switch') {
    const options =
      rule.control.kind === 'switch'
        ? [
            { value: 'true', label: 'On' },
            { value: 'false', label: 'Off' },
          ]
        : rule.control.options.map((o) => ({ value: o, label: o }));
    // A value the console does not offer is still shown as it is stored.
    if (!options.some((o) => o.value === value)) options.unshift({ value, label: value });
    control = (
      <div className={fieldStyles.selectWrap}>
        <select
          {...common}
          className={`${fieldStyles.control} ${fieldStyles.select}`}
          value={value}
          onChange={(e) => onEdit(entry.key, e.target.value)}
        >
          {options.map((o) => (
            <option key={o.value} value={o.value}>
              {o.label}
            </option>
          ))}
        </select>
        <ChevronDown size={16} aria-hidden="true" />
      </div>
    );
  } else {
    control = (
      <input
        {...common}
        type={rule.control.kind}
        inputMode={rule.control.kind === 'number' ? 'numeric' : undefined}
        value={value}
        onChange={(e) => onEdit(entry.key, e.target.value)}
      />
    );
  }
  const overridden = isOverridden(entry);
  return (
    <div className={styles.field}>
      <div className={styles.fieldHead}>
        <label htmlFor={id} className={styles.fieldLabel}>
          {rule.label}
        </label>
        {overridden && (
          <Badge tone="accent" className={styles.overrideChip}>
            OVERRIDE
          </Badge>
        )}
      </div>
      {control}
      <p id={hintId} className={styles.hint}>
        {rule.hint}
      </p>
      {rule.notEnforced && (
        <Badge tone="warning" className={styles.chip}>
          Saved · not yet enforced
        </Badge>
      )}
      {machineTarget && entry.overridable === false && (
        <p className={styles.note}>Organization-wide only — switch to Global default to change it.</p>
      )}
      {machineTarget && overridden && superAdmin && (
        <Button
          size="sm"
          variant="ghost"
          className={styles.clear}
          busy={clearing}
          disabled={clearDisabled}
          onClick={() => onClear(entry.key)}
        >
          {clearLabel(entry)}
        </Button>
      )}
    </div>
  );
}
