// "Policies": named policies and their templates, versions and assignments.
import { useCallback, useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { FilePlus2, Plus, Sprout } from 'lucide-react';
import { useCapabilityCheck, useEstate } from '../frame/hooks';
import { Button } from '../kit/Button';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { TextField } from '../kit/Field';
import { FormDialog } from '../kit/FormDialog';
import { NoticeStrip } from '../kit/NoticeStrip';
import { Panel } from '../kit/Panel';
import { Spinner } from '../kit/Spinner';
import { failureText } from '../kit/failure';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { useRequestGuard } from '../kit/useRequestGuard';
import { loadAssignableEmployees } from '../scopes/api';
import type { AssignableEmployee } from '../scopes/types';
import { PolicyCard } from './PolicyCard';
import { RuleEditor } from './RuleEditor';
import {
  applyPolicyTemplate,
  assignNamedPolicy,
  createNamedPolicy,
  deleteNamedPolicy,
  loadNamedPolicies,
  loadNamedPolicy,
  removePolicyAssignment,
  renameNamedPolicy,
  savePolicyRules,
  seedPolicyTemplates,
} from './policiesApi';
import { editableRules, freshRule, rulesToSend, seedTemplatesText, type EditableRule } from './policyTexts';
import type { AssignmentRequest, NamedPolicyDetail, NamedPolicySummary } from './types';
import { usePageStatus } from './usePageStatus';
import rulesStyles from './Rules.module.css';
import styles from './Tolvane.module.css';

export const POLICY_NOTICE_MS = 3500;

export function PoliciesPage(): ReactElement {
  const { rows } = useEstate();
  const { capabilities } = useCapabilityCheck();
  const canManage = capabilities.has('TolvaneManagePolicy');
  const status = usePageStatus();
  const list = useGuardedLoad(loadNamedPolicies, 'Failed to load policies.', { keepData: true });
  const [employees, setEmployees] = useState<AssignableEmployee[]>([]);
  const [employeesError, setEmployeesError] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [newName, setNewName] = useState('');
  const [newDescription, setNewDescription] = useState('');
  const [newRules, setNewRules] = useState<EditableRule[]>([freshRule()]);
  const [openId, setOpenId] = useState<string | null>(null);
  const [detail, setDetail] = useState<NamedPolicyDetail | null>(null);
  const [detailError, setDetailError] = useState<string | null>(null);
  const [editRules, setEditRules] = useState<EditableRule[]>([]);
  const [applying, setApplying] = useState<NamedPolicySummary | null>(null);
  const [confirmEmpty, setConfirmEmpty] = useState(false);
  const detailGuard = useRequestGuard();
  const employeesGuard = useRequestGuard();

  useEffect(() => {
    if (!canManage) return;
    const ticket = employeesGuard.begin();
    loadAssignableEmployees().then(
      (found) => ticket.isCurrent() && setEmployees(found),
      () =>
        ticket.isCurrent() && setEmployeesError('Failed to load the employee list for policy assignment.'),
    );
  }, [canManage, employeesGuard]);

  // An answer for a policy that is no longer the open one is dropped by the guard.
  const loadDetail = useCallback(
    (id: string) => {
      const ticket = detailGuard.begin();
      setDetailError(null);
      loadNamedPolicy(id).then(
        (found) => {
          if (!ticket.isCurrent()) return;
          setDetail(found);
          setEditRules(editableRules(found));
        },
        (caught: unknown) =>
          ticket.isCurrent() && setDetailError(failureText(caught, 'Failed to load the policy.')),
      );
    },
    [detailGuard],
  );

  const toggle = (id: string): void => {
    setDetail(null);
    setEditRules([]);
    if (openId === id) {
      detailGuard.invalidate();
      setOpenId(null);
      return;
    }
    setOpenId(id);
    loadDetail(id);
  };

  const reloadAll = (): void => {
    list.reload();
    if (openId) loadDetail(openId);
  };

  const create = (): void => {
    void status.run(async () => {
      await createNamedPolicy(newName.trim(), newDescription.trim(), rulesToSend(newRules));
      setCreating(false);
      setNewName('');
      setNewDescription('');
      setNewRules([freshRule()]);
      list.reload();
      return 'Policy created.';
    });
  };

  const publish = (): void => {
    const id = openId;
    if (!id) return;
    void status.run(async () => {
      await savePolicyRules(id, rulesToSend(editRules));
      reloadAll();
      return 'New version saved.';
    });
  };

  // A version without rules lifts the policy everywhere it is assigned: ask first.
  const saveVersion = (): void => {
    if (rulesToSend(editRules).length === 0) setConfirmEmpty(true);
    else publish();
  };

  const assign = (request: AssignmentRequest): void => {
    const id = openId;
    if (!id) return;
    void status.run(async () => {
      await assignNamedPolicy(id, request);
      reloadAll();
      return 'Assigned.';
    });
  };

  const unassign = (assignmentId: string): void => {
    void status.run(async () => {
      await removePolicyAssignment(assignmentId);
      reloadAll();
    });
  };

  const seed = (): void => {
    void status.run(async () => {
      const { seeded } = await seedPolicyTemplates();
      list.reload();
      return seedTemplatesText(seeded);
    });
  };

  const all = list.error ? [] : (list.data ?? []);
  const templates = all.filter((p) => p.isTemplate);
  const policies = all.filter((p) => !p.isTemplate);

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <h2 className={styles.title}>Policies</h2>
        {canManage && (
          <div className={rulesStyles.actions}>
            <Button icon={<Sprout size={16} />} disabled={status.busy} onClick={seed}>
              Seed templates
            </Button>
            <Button
              variant="primary"
              icon={<Plus size={16} />}
              aria-expanded={creating}
              onClick={() => setCreating((c) => !c)}
            >
              New policy
            </Button>
          </div>
        )}
      </header>
      <NoticeStrip notice={status.notice} onDismiss={status.dismiss} lifetimeMs={POLICY_NOTICE_MS} />
      {employeesError && <p className={rulesStyles.fieldError}>{employeesError}</p>}
      {list.error && <p className={rulesStyles.fieldError}>{list.error}</p>}
      {canManage && creating && (
        <Panel glass title="New policy">
          <form
            className={rulesStyles.stack}
            onSubmit={(e) => {
              e.preventDefault();
              if (newName.trim()) create();
            }}
          >
            <div className={styles.form}>
              <TextField
                label="Name"
                placeholder="Policy name"
                value={newName}
                onChange={(e) => setNewName(e.target.value)}
              />
              <TextField
                label="Description"
                placeholder="Optional"
                value={newDescription}
                onChange={(e) => setNewDescription(e.target.value)}
              />
            </div>
            <RuleEditor rules={newRules} disabled={status.busy} onChange={setNewRules} />
            <div className={rulesStyles.actions}>
              <Button
                type="submit"
                variant="primary"
                icon={<FilePlus2 size={16} />}
                disabled={status.busy || newName.trim() === ''}
              >
                Create
              </Button>
              <Button onClick={() => setCreating(false)}>Cancel</Button>
            </div>
          </form>
        </Panel>
      )}
      {list.loading && list.data === null ? (
        <Spinner label="Loading policies…" />
      ) : (
        <>
          {templates.length > 0 && (
            <section className={rulesStyles.stack} aria-label="Templates">
              <p className={styles.sectionLabel}>TEMPLATES (OPT-IN)</p>
              <div className={rulesStyles.cardGrid}>
                {templates.map((t) => (
                  <Panel key={t.id} glass as="article" aria-label={t.name}>
                    <div className={rulesStyles.stack}>
                      <strong>{t.name}</strong>
                      {t.description && <span className={styles.muted}>{t.description}</span>}
                      <span className={styles.muted}>{t.ruleCount} rules</span>
                      {canManage && (
                        <Button size="sm" className={rulesStyles.selfStart} onClick={() => setApplying(t)}>
                          Apply
                        </Button>
                      )}
                    </div>
                  </Panel>
                ))}
              </div>
            </section>
          )}
          <section className={rulesStyles.stack} aria-label="Policies">
            <p className={styles.sectionLabel}>POLICIES</p>
            {policies.length === 0 ? (
              <p className={styles.muted}>No policies yet.</p>
            ) : (
              policies.map((p) => (
                <PolicyCard
                  key={p.id}
                  policy={p}
                  open={openId === p.id}
                  detail={openId === p.id && detail?.id === p.id ? detail : null}
                  detailError={openId === p.id ? detailError : null}
                  rules={editRules}
                  canManage={canManage}
                  busy={status.busy}
                  machines={rows}
                  employees={employees}
                  onToggle={() => toggle(p.id)}
                  onRulesChange={setEditRules}
                  onSaveVersion={saveVersion}
                  onAssign={assign}
                  onUnassign={unassign}
                  onRename={(name, description) => renameNamedPolicy(p.id, name, description)}
                  onRenamed={() => {
                    reloadAll();
                    status.showNotice('Policy renamed.');
                  }}
                  onDelete={() => deleteNamedPolicy(p.id)}
                  onDeleted={() => {
                    detailGuard.invalidate();
                    setOpenId(null);
                    setDetail(null);
                    list.reload();
                    status.showNotice('Policy deleted.');
                  }}
                />
              ))
            )}
          </section>
        </>
      )}
      <FormDialog
        open={applying !== null}
        title={`New policy from “${applying?.name ?? ''}”`}
        fields={[{ key: 'name', label: 'Name for the new policy', required: true }]}
        initialValues={{ name: applying ? `${applying.name} policy` : '' }}
        submitLabel="Create"
        busyLabel="Creating…"
        onSubmit={(v) => applyPolicyTemplate(applying!.id, v.name!)}
        onSubmitted={() => {
          setApplying(null);
          list.reload();
          status.showNotice('Policy created from template.');
        }}
        onClose={() => setApplying(null)}
      />
      <ConfirmDialog
        open={confirmEmpty}
        tone="danger"
        title="Publish a version with no rules"
        subject={detail?.name}
        body="Every rule of this policy is lifted wherever it is assigned."
        confirmLabel="Publish"
        busyLabel="Publishing…"
        onConfirm={() => undefined}
        onConfirmed={() => {
          setConfirmEmpty(false);
          publish();
        }}
        onClose={() => setConfirmEmpty(false)}
      />
    </div>
  );
}
