// The data-permission panel of "Access & Organisation": presets and one switch per named capability.
// Every save sends the complete set, so nothing may be sent before the set has loaded: the switches stay
// disabled until then, and a failed load offers Retry instead of an empty set to build on.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Switch } from 'radix-ui';
import { Button } from '../kit/Button';
import { DialogError } from '../kit/DialogError';
import { Spinner } from '../kit/Spinner';
import { failureText } from '../kit/failure';
import { useRequestGuard } from '../kit/useRequestGuard';
import { invalidateCapabilities } from '../frame/capabilities';
import { loadAdministratorCapabilities, saveAdministratorCapabilities } from './api';
import { CAPABILITY_GROUPS, PRESETS, activePreset, toggledSet } from './accessRules';
import type { AdministratorRecord } from './types';
import styles from './Administrators.module.css';

export function CapabilityPanel({ admin }: { admin: AdministratorRecord }): ReactElement {
  const isSuper = admin.role === 'SuperAdministrator';
  const guard = useRequestGuard();
  const [set, setSet] = useState<string[] | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [attempt, setAttempt] = useState(0);
  const [saving, setSaving] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    const ticket = guard.begin();
    setLoadError(null);
    loadAdministratorCapabilities(admin.id).then(
      (names) => ticket.isCurrent() && setSet(names),
      (caught: unknown) =>
        ticket.isCurrent() &&
        setLoadError(failureText(caught, "Failed to load this administrator's data permissions.")),
    );
  }, [guard, admin.id, attempt]);

  async function save(next: string[], what: string): Promise<void> {
    if (set === null || saving !== null || isSuper) return;
    setSaving(what);
    setError(null);
    try {
      setSet(await saveAdministratorCapabilities(admin.id, next));
      invalidateCapabilities();
    } catch (caught) {
      setError(failureText(caught, 'Failed to save data permissions.'));
    } finally {
      setSaving(null);
    }
  }

  const loaded = set !== null;
  const locked = isSuper || !loaded || saving !== null;
  const active = set ? activePreset(set) : null;

  return (
    <>
      {!isSuper && (
        <>
          <h3 className={styles.sectionTitle}>PRESETS</h3>
          <p className={styles.hint}>
            A one-click starting point that replaces the switches below; adjust anything afterwards.
          </p>
          <div className={styles.presets}>
            {PRESETS.map((p) => (
              <Button
                key={p.name}
                size="sm"
                title={p.tooltip}
                aria-pressed={active === p.name}
                className={active === p.name ? styles.presetActive : undefined}
                busy={saving === `preset:${p.name}`}
                disabled={locked}
                onClick={() => void save([...p.capabilities], `preset:${p.name}`)}
              >
                {p.name}
              </Button>
            ))}
          </div>
          <p className={styles.italic}>Super Admin = the role itself (every capability)</p>
        </>
      )}
      {loadError && (
        <div className={styles.tabRow}>
          <p role="alert" className={styles.fieldError}>
            {loadError}
          </p>
          <Button size="sm" onClick={() => setAttempt((n) => n + 1)}>
            Retry
          </Button>
        </div>
      )}
      {!loaded && !loadError && <Spinner label="Loading data permissions" />}
      <DialogError text={error} />
      {CAPABILITY_GROUPS.map((group) => (
        <section key={group.title} aria-label={group.title}>
          <h3 className={styles.sectionTitle}>{group.title}</h3>
          <p className={styles.hint}>{isSuper ? group.superBlurb : group.blurb}</p>
          {group.entries.map((entry) => {
            const on = isSuper || (set?.includes(entry.name) ?? false);
            const id = `cap-${entry.name}`;
            return (
              <div key={entry.name} className={styles.capRow}>
                <span className={styles.capText}>
                  <label htmlFor={id} className={styles.tabLabel}>
                    {entry.label}
                    {saving === entry.name && <Spinner size={12} label={`Saving ${entry.label}`} />}
                  </label>
                  <span className={styles.muted} id={`${id}-hint`}>
                    {entry.hint}
                  </span>
                </span>
                <Switch.Root
                  id={id}
                  className={[styles.switch, styles[group.tone]].join(' ')}
                  checked={on}
                  disabled={locked}
                  aria-describedby={`${id}-hint`}
                  onCheckedChange={(checked) =>
                    void save(toggledSet(set ?? [], entry.name, checked), entry.name)
                  }
                >
                  <Switch.Thumb className={styles.thumb} />
                </Switch.Root>
              </div>
            );
          })}
        </section>
      ))}
    </>
  );
}
