// One named policy as a collapsible card: its current version, its rules (editable as a new version),
// its assignments, rename and delete.
import { useState } from 'react';
import type { ReactElement } from 'react';
import { ChevronDown, ChevronRight, Pencil, Save, Trash2, Users, X } from 'lucide-react';
import { Button, IconButton } from '../kit/Button';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { FormDialog } from '../kit/FormDialog';
import { Panel } from '../kit/Panel';
import { Spinner } from '../kit/Spinner';
import type { AssignableEmployee, ScopeMachine } from '../scopes/types';
import { AssignmentPicker } from './AssignmentPicker';
import { RuleEditor } from './RuleEditor';
import { rulesHeading, type EditableRule } from './policyTexts';
import type { AssignmentRequest, NamedPolicyDetail, NamedPolicySummary } from './types';
import rulesStyles from './Rules.module.css';
import styles from './Tolvane.module.css';

export interface PolicyCardProps {
  policy: NamedPolicySummary;
  open: boolean;
  /** The open policy's detail, once it has arrived. */
  detail: NamedPolicyDetail | null;
  detailError: string | null;
  rules: readonly EditableRule[];
  canManage: boolean;
  busy: boolean;
  machines: readonly ScopeMachine[];
  employees: readonly AssignableEmployee[];
  onToggle: () => void;
  onRulesChange: (rules: EditableRule[]) => void;
  onSaveVersion: () => void;
  onAssign: (request: AssignmentRequest) => void;
  onUnassign: (assignmentId: string) => void;
  onRename: (name: string, description: string) => Promise<void>;
  onRenamed: () => void;
  onDelete: () => Promise<void>;
  onDeleted: () => void;
}

export function PolicyCard(props: PolicyCardProps): ReactElement {
  const { policy, open, detail, canManage, busy } = props;
  const [renaming, setRenaming] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const bodyId = `policy-${policy.id}`;
  return (
    <Panel glass flush as="article" aria-label={policy.name}>
      <button
        type="button"
        className={rulesStyles.policyHead}
        aria-expanded={open}
        aria-controls={bodyId}
        onClick={props.onToggle}
      >
        <span className={styles.cardText}>
          <span className={styles.name}>
            {open ? (
              <ChevronDown size={16} aria-hidden="true" />
            ) : (
              <ChevronRight size={16} aria-hidden="true" />
            )}
            {policy.name}
          </span>
          {policy.description && <span className={styles.muted}>{policy.description}</span>}
        </span>
        <span className={rulesStyles.counts}>
          <span>{policy.ruleCount} rules</span>
          <span>
            <Users size={14} aria-hidden="true" /> {policy.assignmentCount}
            <span className="ov-visually-hidden"> assignments</span>
          </span>
          <span>v{policy.versionCount}</span>
        </span>
      </button>
      {open && (
        <div id={bodyId} className={rulesStyles.policyBody}>
          {props.detailError ? (
            <p className={rulesStyles.fieldError}>{props.detailError}</p>
          ) : !detail ? (
            <Spinner label="Loading…" />
          ) : (
            <>
              <p className={styles.sectionLabel}>{rulesHeading(detail)}</p>
              {canManage ? (
                <>
                  <RuleEditor rules={props.rules} disabled={busy} onChange={props.onRulesChange} />
                  <Button
                    variant="primary"
                    icon={<Save size={16} />}
                    disabled={busy}
                    className={rulesStyles.selfStart}
                    onClick={props.onSaveVersion}
                  >
                    Save as new version
                  </Button>
                </>
              ) : (
                <ul className={rulesStyles.plainList}>
                  {(detail.currentVersion?.rules ?? []).map((r, i) => (
                    <li key={i}>
                      <span className={r.action === 'Block' ? rulesStyles.blockWord : rulesStyles.allowWord}>
                        {r.action.toUpperCase()}
                      </span>
                      <span>{r.target ?? r.targetKey}</span>
                    </li>
                  ))}
                </ul>
              )}
              <p className={styles.sectionLabel}>ASSIGNED TO</p>
              {detail.assignments.length === 0 ? (
                <p className={styles.muted}>Not assigned anywhere yet.</p>
              ) : (
                <ul className={rulesStyles.plainList}>
                  {detail.assignments.map((a) => (
                    <li key={a.id}>
                      <span>
                        <strong>{a.scopeLevelName}</strong>
                        {a.scopeLabel ? ` — ${a.scopeLabel}` : ''}
                      </span>
                      {canManage && (
                        <IconButton
                          label="Remove assignment"
                          icon={<X size={14} />}
                          size="sm"
                          disabled={busy}
                          onClick={() => props.onUnassign(a.id)}
                        />
                      )}
                    </li>
                  ))}
                </ul>
              )}
              {canManage && (
                <>
                  <AssignmentPicker
                    machines={props.machines}
                    employees={props.employees}
                    busy={busy}
                    onAssign={props.onAssign}
                  />
                  <div className={rulesStyles.actions}>
                    <Button icon={<Pencil size={16} />} disabled={busy} onClick={() => setRenaming(true)}>
                      Rename
                    </Button>
                    <Button
                      variant="dangerSubtle"
                      icon={<Trash2 size={16} />}
                      disabled={busy}
                      onClick={() => setDeleting(true)}
                    >
                      Delete policy
                    </Button>
                  </div>
                </>
              )}
            </>
          )}
        </div>
      )}
      <FormDialog
        open={renaming}
        title="Rename policy"
        fields={[
          { key: 'name', label: 'Name', required: true },
          { key: 'description', label: 'Description', multiline: true, placeholder: 'Optional' },
        ]}
        initialValues={{ name: policy.name, description: policy.description ?? '' }}
        submitLabel="Save"
        busyLabel="Saving…"
        onSubmit={(v) => props.onRename(v.name!, v.description ?? '')}
        onSubmitted={() => {
          setRenaming(false);
          props.onRenamed();
        }}
        onClose={() => setRenaming(false)}
      />
      <ConfirmDialog
        open={deleting}
        tone="danger"
        title="Delete policy"
        subject={policy.name}
        body="Its assignments and version history go with it."
        confirmLabel="Delete"
        busyLabel="Deleting…"
        onConfirm={props.onDelete}
        onConfirmed={() => {
          setDeleting(false);
          props.onDeleted();
        }}
        onClose={() => setDeleting(false)}
      />
    </Panel>
  );
}
