// "Google Workspace": allow or block each service for everyone, with employee and machine overrides.
import { Fragment, useState } from 'react';
import type { ReactElement } from 'react';
import { ChevronDown, ChevronRight, Trash2 } from 'lucide-react';
import { useCapabilityCheck, useEstate } from '../frame/hooks';
import { Badge } from '../kit/Badge';
import { Button, IconButton } from '../kit/Button';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { Select } from '../kit/Field';
import { NoticeStrip } from '../kit/NoticeStrip';
import { Spinner } from '../kit/Spinner';
import { Table, tableStyles } from '../kit/Table';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { scopeDisplay, scopeForRequest } from '../scopes/levels';
import { OverrideAdder, useAssignableEmployees } from '../scopes/ScopeControls';
import { clearGooglePolicy, loadGooglePolicies, saveGooglePolicy } from './dataApi';
import { GOOGLE_SERVICES } from './dataTexts';
import type { Decision, GoogleOverride, GooglePolicyView } from './types';
import { usePageStatus } from './usePageStatus';
import rulesStyles from './Rules.module.css';
import styles from './Tolvane.module.css';

function DecisionBadge({ decision }: { decision: Decision | null }): ReactElement {
  if (decision === 'Block') return <Badge tone="danger">BLOCKED</Badge>;
  if (decision === 'Allow') return <Badge tone="success">ALLOWED</Badge>;
  return <Badge tone="neutral">NO RULE</Badge>;
}

const COLUMNS = ['Service', 'State', 'Overrides', 'Actions'];

export function GoogleWorkspacePage(): ReactElement {
  const { rows } = useEstate();
  const { capabilities } = useCapabilityCheck();
  const canManage = capabilities.has('TolvaneManageGoogle');
  const employees = useAssignableEmployees();
  const status = usePageStatus();
  const load = useGuardedLoad(loadGooglePolicies, 'Failed to load Google Workspace policies.', {
    keepData: true,
  });
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());
  const [decision, setDecision] = useState<Decision>('Allow');
  const [removing, setRemoving] = useState<GoogleOverride | null>(null);
  const views = new Map((load.error ? [] : (load.data ?? [])).map((v) => [v.service, v]));
  const known = GOOGLE_SERVICES.filter((s) => views.has(s.key));

  const change = (action: () => Promise<void>): void => {
    void status.run(async () => {
      await action();
      load.reload();
    });
  };

  const toggle = (key: string): void =>
    setExpanded((open) => {
      const next = new Set(open);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });

  const orgRule = (v: GooglePolicyView): GoogleOverride | undefined =>
    v.overrides.find((o) => o.scopeLevel === 0);

  let body: ReactElement;
  if (load.error) body = <StateRow text={load.error} failed />;
  else if (load.data === null) body = <StateRow text={<Spinner label="Loading…" />} />;
  else if (known.length === 0) body = <StateRow text="No Google Workspace services returned." />;
  else
    body = (
      <>
        {known.map((s) => {
          const view = views.get(s.key)!;
          const narrower = view.overrides.filter((o) => o.scopeLevel !== 0);
          const isOpen = expanded.has(s.key);
          const org = orgRule(view);
          return (
            <Fragment key={s.key}>
              <tr>
                <td>
                  <strong>{s.label}</strong>
                  <div className={rulesStyles.mono}>{s.caption}</div>
                </td>
                <td>
                  <DecisionBadge decision={view.effectiveDecision} />
                </td>
                <td>
                  {narrower.length === 0
                    ? '—'
                    : `${narrower.length} ${narrower.length === 1 ? 'override' : 'overrides'}`}
                </td>
                <td className={tableStyles.actionsCell}>
                  <div className={rulesStyles.actions}>
                    {canManage && (
                      <>
                        <Button
                          size="sm"
                          variant={view.effectiveDecision === null ? 'primary' : 'secondary'}
                          aria-label={`No rule for ${s.label}`}
                          disabled={status.busy || !org}
                          onClick={() => org && change(() => clearGooglePolicy(org.id))}
                        >
                          No rule
                        </Button>
                        <Button
                          size="sm"
                          variant={view.effectiveDecision === 'Allow' ? 'primary' : 'secondary'}
                          disabled={status.busy}
                          onClick={() => change(() => saveGooglePolicy(s.key, 'Allow', { scopeLevel: 0 }))}
                        >
                          {/* The service's name is read out, not shown: "Allow Gmail for everyone". */}
                          Allow
                          <span className="ov-visually-hidden"> {s.label} for</span> everyone
                        </Button>
                        <Button
                          size="sm"
                          variant={view.effectiveDecision === 'Block' ? 'danger' : 'secondary'}
                          disabled={status.busy}
                          onClick={() => change(() => saveGooglePolicy(s.key, 'Block', { scopeLevel: 0 }))}
                        >
                          {/* The service's name is read out, not shown: "Block Gmail for everyone". */}
                          Block
                          <span className="ov-visually-hidden"> {s.label} for</span> everyone
                        </Button>
                      </>
                    )}
                    <IconButton
                      label={`${isOpen ? 'Hide' : 'Show'} overrides for ${s.label}`}
                      icon={isOpen ? <ChevronDown size={16} /> : <ChevronRight size={16} />}
                      aria-expanded={isOpen}
                      onClick={() => toggle(s.key)}
                    />
                  </div>
                </td>
              </tr>
              {isOpen && (
                <tr>
                  <td colSpan={COLUMNS.length}>
                    <div className={rulesStyles.stack}>
                      {narrower.length === 0 ? (
                        <p className={styles.muted}>
                          No overrides — every machine follows the organization rule (or has no rule).
                        </p>
                      ) : (
                        <ul className={rulesStyles.plainList}>
                          {narrower.map((o) => (
                            <li key={o.id}>
                              <span>{scopeDisplay(o)}</span>
                              <DecisionBadge decision={o.decision} />
                              {canManage && (
                                <IconButton
                                  label={`Remove override for ${scopeDisplay(o)}`}
                                  title="Remove override"
                                  icon={<Trash2 size={14} />}
                                  size="sm"
                                  disabled={status.busy}
                                  onClick={() => setRemoving(o)}
                                />
                              )}
                            </li>
                          ))}
                        </ul>
                      )}
                      {canManage && (
                        <OverrideAdder
                          rows={rows}
                          employees={employees}
                          busy={status.busy}
                          onAdd={(scope) =>
                            change(() => saveGooglePolicy(s.key, decision, scopeForRequest(scope)))
                          }
                        >
                          <Select
                            label="Decision"
                            aria-label="Override decision"
                            value={decision}
                            options={[
                              { value: 'Allow', label: 'Allow' },
                              { value: 'Block', label: 'Block' },
                            ]}
                            onChange={(e) => setDecision(e.target.value as Decision)}
                          />
                        </OverrideAdder>
                      )}
                    </div>
                  </td>
                </tr>
              )}
            </Fragment>
          );
        })}
      </>
    );

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h2 className={styles.title}>Google Workspace</h2>
          <p className={styles.subtitle}>
            Nothing is allowed or blocked here until you choose. A service with no rule adds nothing to any
            browser.
          </p>
        </div>
      </header>
      <NoticeStrip
        notice={status.notice?.tone === 'error' ? status.notice : null}
        onDismiss={status.dismiss}
      />
      <Table aria-label="Google Workspace services">
        <thead>
          <tr>
            {COLUMNS.map((c) => (
              <th key={c} scope="col" className={c === 'Actions' ? tableStyles.actionsCell : undefined}>
                {c === 'Actions' ? <span className="ov-visually-hidden">{c}</span> : c.toUpperCase()}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>{body}</tbody>
      </Table>
      <ConfirmDialog
        open={removing !== null}
        tone="danger"
        title="Remove override"
        subject={removing ? scopeDisplay(removing) : undefined}
        body="It falls back to the organization rule, or to no rule if none is set."
        confirmLabel="Remove"
        busyLabel="Removing…"
        onConfirm={() => (removing ? clearGooglePolicy(removing.id) : undefined)}
        onConfirmed={() => {
          setRemoving(null);
          load.reload();
        }}
        onClose={() => setRemoving(null)}
      />
    </div>
  );
}

function StateRow({ text, failed = false }: { text: ReactElement | string; failed?: boolean }): ReactElement {
  return (
    <tr>
      <td colSpan={COLUMNS.length} className={failed ? tableStyles.failedCell : tableStyles.stateCell}>
        {text}
      </td>
    </tr>
  );
}
