// The rule rows of a named policy: target kind, key, action, and removal; " Add rule" appends a row.
import type { ReactElement } from 'react';
import { Plus, Trash2 } from 'lucide-react';
import { Button, IconButton } from '../kit/Button';
import { Select, TextField } from '../kit/Field';
import { KEY_PLACEHOLDERS, TARGET_KINDS, freshRule, type EditableRule } from './policyTexts';
import type { PolicyTargetKind, RuleAction } from './types';
import rulesStyles from './Rules.module.css';

export function RuleEditor({
  rules,
  disabled,
  onChange,
}: {
  rules: readonly EditableRule[];
  disabled: boolean;
  onChange: (rules: EditableRule[]) => void;
}): ReactElement {
  const update = (index: number, patch: Partial<EditableRule>): void =>
    onChange(rules.map((r, i) => (i === index ? { ...r, ...patch } : r)));
  return (
    <div className={rulesStyles.stack}>
      {rules.map((rule, i) => (
        <div key={i} className={rulesStyles.ruleRow}>
          <Select
            label="Target kind"
            value={rule.targetKind}
            disabled={disabled}
            options={TARGET_KINDS.map((k) => ({ value: k, label: k }))}
            onChange={(e) => update(i, { targetKind: e.target.value as PolicyTargetKind })}
          />
          <TextField
            label="Target key"
            placeholder={KEY_PLACEHOLDERS[rule.targetKind]}
            value={rule.targetKey}
            disabled={disabled}
            onChange={(e) => update(i, { targetKey: e.target.value })}
          />
          <Select
            label="Action"
            value={rule.action}
            disabled={disabled}
            options={[
              { value: 'Block', label: 'Block' },
              { value: 'Allow', label: 'Allow' },
            ]}
            onChange={(e) => update(i, { action: e.target.value as RuleAction })}
          />
          <IconButton
            label="Remove rule"
            icon={<Trash2 size={16} />}
            disabled={disabled}
            onClick={() => onChange(rules.filter((_, j) => j !== i))}
          />
        </div>
      ))}
      <Button
        size="sm"
        icon={<Plus size={14} />}
        disabled={disabled}
        className={rulesStyles.selfStart}
        onClick={() => onChange([...rules, freshRule()])}
      >
        Add rule
      </Button>
    </div>
  );
}
