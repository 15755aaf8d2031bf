// "What counts as productive": the categorisation rules in service order, and for managers the form
// that adds one and the buttons that delete them. Every change reloads the rules and the figures.
import { useCallback, useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Plus, Trash2 } from 'lucide-react';
import { Button, IconButton } from '../kit/Button';
import { Select, TextField } from '../kit/Field';
import { failureText } from '../kit/failure';
import { Panel } from '../kit/Panel';
import { useRequestGuard } from '../kit/useRequestGuard';
import {
  MIN_PATTERN,
  RULE_CATEGORIES,
  RULE_FIELDS,
  categoryTone,
  fieldLabel,
  parsePriority,
  ruleFormProblem,
} from './analytics';
import { createCategoryRule, deleteCategoryRule, loadCategoryRules } from './api';
import type { CategoryRule, RuleCategory, RuleField } from './types';
import styles from './Analytics.module.css';

export interface RulesPanelProps {
  canEdit: boolean;
  /** After a rule was added or deleted: the figures above read again. */
  onRulesChanged: () => void;
}

export function RulesPanel({ canEdit, onRulesChanged }: RulesPanelProps): ReactElement {
  const [rules, setRules] = useState<CategoryRule[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [field, setField] = useState<RuleField>('Application');
  const [pattern, setPattern] = useState('');
  const [category, setCategory] = useState<RuleCategory>('Productive');
  const [priority, setPriority] = useState('0');
  const guard = useRequestGuard();

  const readRules = useCallback(() => {
    const ticket = guard.begin();
    loadCategoryRules().then(
      (list) => {
        if (!ticket.isCurrent()) return;
        setRules(list);
      },
      (caught: unknown) => {
        if (!ticket.isCurrent()) return;
        setRules(null);
        setError(failureText(caught, 'Failed to load categorisation rules.'));
      },
    );
  }, [guard]);

  useEffect(() => readRules(), [readRules]);

  const add = async (): Promise<void> => {
    const problem = ruleFormProblem(pattern, priority);
    if (problem) {
      setError(problem);
      return;
    }
    setBusy(true);
    setError(null);
    try {
      await createCategoryRule({
        field,
        pattern: pattern.trim(),
        category,
        priority: parsePriority(priority)!,
      });
      setPattern('');
      readRules();
      onRulesChanged();
    } catch (caught) {
      setError(failureText(caught, 'Failed to create the rule.'));
    } finally {
      setBusy(false);
    }
  };

  const remove = async (rule: CategoryRule): Promise<void> => {
    setBusy(true);
    setError(null);
    try {
      await deleteCategoryRule(rule.id);
      readRules();
      onRulesChanged();
    } catch (caught) {
      setError(failureText(caught, 'Failed to delete the rule.'));
    } finally {
      setBusy(false);
    }
  };

  const placeholder = RULE_FIELDS.find((f) => f.value === field)?.placeholder;

  return (
    <Panel
      glass
      title="What counts as productive"
      aria-label="What counts as productive"
      className={styles.rules}
    >
      <p className={styles.explain}>
        Rules are matched as case-insensitive text against one field. The lowest priority number wins; at
        equal priority the longer, more specific pattern wins. Anything no rule covers stays uncategorised.
        Changing a rule re-colours past activity too — the split above is calculated from these rules, not
        stamped onto each sample when it was recorded.
      </p>
      {error && (
        <p className={styles.errorStrip} role="alert">
          {error}
        </p>
      )}
      {canEdit && (
        <form
          className={styles.ruleForm}
          aria-label="Add a rule"
          onSubmit={(e) => {
            e.preventDefault();
            void add();
          }}
        >
          <Select
            label="Field"
            fieldSize="sm"
            value={field}
            options={RULE_FIELDS.map((f) => ({ value: f.value, label: f.label }))}
            onChange={(e) => setField(e.target.value as RuleField)}
          />
          <TextField
            label="Pattern"
            fieldSize="sm"
            value={pattern}
            placeholder={placeholder}
            onChange={(e) => setPattern(e.target.value)}
            onKeyDown={(e) => {
              // The form cannot submit through a disabled button: Enter here always tries, so a short
              // pattern gets its message.
              if (e.key === 'Enter') {
                e.preventDefault();
                if (!busy) void add();
              }
            }}
          />
          <Select
            label="Category"
            fieldSize="sm"
            value={category}
            options={RULE_CATEGORIES.map((c) => ({ value: c, label: c }))}
            onChange={(e) => setCategory(e.target.value as RuleCategory)}
          />
          <TextField
            label="Priority"
            fieldSize="sm"
            type="number"
            step={1}
            inputMode="numeric"
            value={priority}
            wrapperClassName={styles.priority}
            onChange={(e) => setPriority(e.target.value)}
          />
          <Button
            type="submit"
            variant="primary"
            size="sm"
            icon={<Plus size={14} />}
            busy={busy}
            disabled={pattern.trim().length < MIN_PATTERN}
          >
            Add rule
          </Button>
        </form>
      )}
      {rules !== null && rules.length === 0 && (
        <p className={styles.muted}>
          No rules yet, so every recorded application shows as uncategorised.{' '}
          {canEdit
            ? 'Add one above and the split at the top of this page fills in.'
            : 'An administrator can add rules here, and the split at the top of this page will fill in.'}
        </p>
      )}
      {rules !== null && rules.length > 0 && (
        <ul className={styles.ruleList}>
          {rules.map((rule) => (
            <li key={rule.id} className={styles.rule}>
              <span className={styles.muted}>{fieldLabel(rule.field)}</span>
              <code className={styles.pattern}>{rule.pattern}</code>
              <span className={styles.pill} data-tone={categoryTone(rule.category)}>
                {rule.category}
              </span>
              <span className={styles.muted}>priority {rule.priority}</span>
              {canEdit && (
                <IconButton
                  label={`Delete rule ${rule.pattern}`}
                  icon={<Trash2 size={14} />}
                  size="sm"
                  disabled={busy}
                  onClick={() => void remove(rule)}
                />
              )}
            </li>
          ))}
        </ul>
      )}
    </Panel>
  );
}
