// "Access & Organisation": one administrator's organisation, tab levels and data permissions. Every
// change is sent at once and shown at once; a failure puts back what was there and says why.
import { useCallback, useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Button } from '../kit/Button';
import { DialogError } from '../kit/DialogError';
import { Select } from '../kit/Field';
import { ModalDialog } from '../kit/ModalDialog';
import { Spinner } from '../kit/Spinner';
import { failureText } from '../kit/failure';
import { useRequestGuard } from '../kit/useRequestGuard';
import type { TabLevel, TabName } from '../frame/sections';
import { assignAdministratorOrganization, loadTabPermissions, updateTabPermission } from './api';
import { TAB_LEVELS, tabLevelsForEditing } from './accessRules';
import { AdminDialogContent } from './AdminDialog';
import { CapabilityPanel } from './CapabilityPanel';
import type { AdministratorRecord, Organization } from './types';
import styles from './Administrators.module.css';

export interface AccessDialogProps {
  open: boolean;
  admin: AdministratorRecord;
  organizations: readonly Organization[];
  onClose: () => void;
  /** Something was saved: the page reloads its administrators and organisations. */
  onChanged: () => void;
}

export function AccessDialog(props: AccessDialogProps): ReactElement {
  return <ModalDialog open={props.open}>{props.open && <AccessBody {...props} />}</ModalDialog>;
}

type Levels = { tab: TabName; label: string; level: TabLevel }[];

function AccessBody({ admin, organizations, onClose, onChanged }: AccessDialogProps): ReactElement {
  const isSuper = admin.role === 'SuperAdministrator';
  const guard = useRequestGuard();
  const [organizationId, setOrganizationId] = useState<string | null>(admin.organizationId);
  const [levels, setLevels] = useState<Levels | null>(isSuper ? tabLevelsForEditing(admin.role, []) : null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [attempt, setAttempt] = useState(0);
  const [savingTab, setSavingTab] = useState<TabName | null>(null);
  // One organisation change at a time: two in flight could each roll back over the other's answer.
  const [savingOrganization, setSavingOrganization] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    if (isSuper) return;
    const ticket = guard.begin();
    setLoadError(null);
    loadTabPermissions(admin.id).then(
      (listed) => ticket.isCurrent() && setLevels(tabLevelsForEditing(admin.role, listed)),
      (caught: unknown) => ticket.isCurrent() && setLoadError(failureText(caught, 'Failed to load access.')),
    );
  }, [guard, admin.id, admin.role, isSuper, attempt]);

  async function chooseOrganization(value: string): Promise<void> {
    if (savingOrganization) return;
    const previous = organizationId;
    const next = value === '' ? null : value;
    setOrganizationId(next);
    setSavingOrganization(true);
    setError(null);
    try {
      await assignAdministratorOrganization(admin.id, next);
      onChanged();
    } catch (caught) {
      setOrganizationId(previous);
      setError(failureText(caught, 'Failed to assign administrator.'));
    } finally {
      setSavingOrganization(false);
    }
  }

  async function chooseLevel(tab: TabName, level: TabLevel): Promise<void> {
    if (!levels || savingTab !== null) return;
    const current = levels.find((l) => l.tab === tab)!;
    if (current.level === level) return;
    const previous = levels;
    setLevels(levels.map((l) => (l.tab === tab ? { ...l, level } : l)));
    setSavingTab(tab);
    setError(null);
    try {
      await updateTabPermission(admin.id, tab, level);
      onChanged();
    } catch (caught) {
      setLevels(previous);
      setError(failureText(caught, 'Failed to update access.'));
    } finally {
      setSavingTab(null);
    }
  }

  const retry = useCallback(() => setAttempt((n) => n + 1), []);

  return (
    <AdminDialogContent
      title="Access & Organisation"
      subtitle={`${admin.displayName} · ${admin.email}`}
      onClose={onClose}
      footer={
        <Button variant="primary" onClick={onClose}>
          Done
        </Button>
      }
    >
      {isSuper && (
        <p className={styles.note}>
          Super Administrators are unrestricted and cross-tenant. Their access can&apos;t be narrowed here.
        </p>
      )}
      <Select
        label="ORGANISATION"
        value={organizationId ?? ''}
        disabled={isSuper || savingOrganization}
        aria-busy={savingOrganization || undefined}
        onChange={(e) => void chooseOrganization(e.target.value)}
        options={[
          { value: '', label: '— Unassigned —' },
          ...organizations.map((o) => ({ value: o.id, label: o.name })),
        ]}
        hint="Bounds which VMs this administrator can see. Unassigned sees only un-tenanted VMs."
      />
      <DialogError text={error} />

      <h3 className={styles.sectionTitle}>DASHBOARD TAB ACCESS</h3>
      {loadError ? (
        <div className={styles.tabRow}>
          <p role="alert" className={styles.fieldError}>
            {loadError}
          </p>
          <Button size="sm" onClick={retry}>
            Retry
          </Button>
        </div>
      ) : levels === null ? (
        <Spinner label="Loading access" />
      ) : (
        <ul className={styles.list} aria-label="Dashboard tab access">
          {levels.map(({ tab, label, level }) => (
            <li key={tab} className={styles.tabRow}>
              <span className={styles.tabLabel} id={`tab-${tab}`}>
                {label}
                {savingTab === tab && <Spinner size={12} label={`Saving ${label}`} />}
              </span>
              <span className={styles.levels} role="group" aria-labelledby={`tab-${tab}`}>
                {TAB_LEVELS.map((l) => (
                  <button
                    key={l.level}
                    type="button"
                    className={styles.level}
                    aria-pressed={level === l.level}
                    aria-label={`${label}: ${l.label}`}
                    disabled={isSuper || savingTab !== null}
                    onClick={() => void chooseLevel(tab, l.level)}
                  >
                    {l.label}
                  </button>
                ))}
              </span>
            </li>
          ))}
        </ul>
      )}

      <CapabilityPanel admin={admin} />
    </AdminDialogContent>
  );
}
