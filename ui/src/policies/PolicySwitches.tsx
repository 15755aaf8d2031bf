// The switches of a monitoring policy: one card per group, one row per switch.
import { useId } from 'react';
import type { ReactElement } from 'react';
import { Switch } from 'radix-ui';
import { Badge } from '../kit/Badge';
import type { PolicyToggleKey, PolicyToggles } from '../monitoring/types';
import { FEATURE_GROUPS, type Feature } from './features';
import styles from './Policies.module.css';

export interface PolicySwitchesProps {
  toggles: PolicyToggles;
  disabled?: boolean;
  sensitiveHint: string;
  onToggle: (key: PolicyToggleKey) => void;
}

export function SwitchRow({
  feature,
  on,
  disabled,
  sensitiveHint,
  onToggle,
}: {
  feature: Feature;
  on: boolean;
  disabled: boolean;
  sensitiveHint: string;
  onToggle: () => void;
}): ReactElement {
  const id = useId();
  return (
    <li className={styles.switchRow}>
      <div className={styles.switchText}>
        <span className={styles.switchLabel}>
          <span id={`${id}-label`}>{feature.label}</span>
          {feature.sensitive && (
            <Badge tone="warning" className={styles.deepAmber} title={sensitiveHint}>
              SENSITIVE
            </Badge>
          )}
        </span>
        <span id={`${id}-description`} className={styles.switchDescription}>
          {feature.description}
        </span>
      </div>
      <Switch.Root
        className={styles.switch}
        checked={on}
        disabled={disabled}
        aria-labelledby={`${id}-label`}
        aria-describedby={`${id}-description`}
        onCheckedChange={() => onToggle()}
      >
        <Switch.Thumb className={styles.thumb} />
      </Switch.Root>
    </li>
  );
}

export function PolicySwitches({
  toggles,
  disabled = false,
  sensitiveHint,
  onToggle,
}: PolicySwitchesProps): ReactElement {
  return (
    <div className={styles.groups}>
      {FEATURE_GROUPS.map((group) => (
        <section key={group.title} className={styles.group} aria-label={group.title}>
          <h3 className={styles.groupTitle}>{group.title.toUpperCase()}</h3>
          <ul className={styles.switchList}>
            {group.features.map((feature) => (
              <SwitchRow
                key={feature.key}
                feature={feature}
                on={toggles[feature.key]}
                disabled={disabled}
                sensitiveHint={sensitiveHint}
                onToggle={() => onToggle(feature.key)}
              />
            ))}
          </ul>
        </section>
      ))}
    </div>
  );
}
