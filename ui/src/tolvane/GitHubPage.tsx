// "GitHub Access Control": approved GitHub organisations and repositories with their permissions, and
// the access mode.
import { Fragment, useCallback, useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Switch } from 'radix-ui';
import { Building2, Pencil, Plus, RefreshCw, Trash2 } from 'lucide-react';
import { useCapabilityCheck, useEstate } from '../frame/hooks';
import { Badge } from '../kit/Badge';
import { Button, IconButton } from '../kit/Button';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { TextField } from '../kit/Field';
import { NoticeStrip } from '../kit/NoticeStrip';
import { Panel } from '../kit/Panel';
import { Spinner } from '../kit/Spinner';
import { Table, tableStyles } from '../kit/Table';
import { failureText } from '../kit/failure';
import { useRequestGuard } from '../kit/useRequestGuard';
import { scopeComplete, scopeDisplay, scopeForRequest } from '../scopes/levels';
import { ScopePicker } from '../scopes/ScopeControls';
import { loadAssignableEmployees } from '../scopes/api';
import type { AssignableEmployee, Scope } from '../scopes/types';
import {
  addGitHubResource,
  loadGitHubAccessMode,
  loadGitHubPresets,
  loadGitHubResources,
  removeGitHubResource,
  saveGitHubAccessMode,
  seedGitHubDefaults,
  setGitHubResourceEnabled,
} from './dataApi';
import { GITHUB_EXAMPLE, gitHubUrlError, permissionSummary, resourceDisplay } from './dataTexts';
import { PermissionEditor } from './PermissionEditor';
import type { GitHubAccessMode, GitHubPreset, GitHubResource } from './types';
import { usePageStatus } from './usePageStatus';
import rulesStyles from './Rules.module.css';
import styles from './Tolvane.module.css';

const EVERYONE: Scope = { scopeLevel: 0, scopeSubjectId: null, scopeLabel: 'Everyone' };
const MODE_SWITCHES: readonly [keyof GitHubAccessMode & string, string, string][] = [
  [
    'blockUnapprovedResources',
    'Block all unapproved GitHub (default-deny)',
    'Anything not on the approved list is blocked.',
  ],
  [
    'requireCompanyAccount',
    'Require a company GitHub account',
    'Personal accounts are refused, even on approved repositories.',
  ],
];

export function GitHubPage(): ReactElement {
  const { rows } = useEstate();
  const { capabilities } = useCapabilityCheck();
  const canManage = capabilities.has('TolvaneManageGitHub');
  const status = usePageStatus();
  const guard = useRequestGuard();
  const [resources, setResources] = useState<GitHubResource[] | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [mode, setMode] = useState<GitHubAccessMode | null>(null);
  const [employees, setEmployees] = useState<AssignableEmployee[]>([]);
  const [presets, setPresets] = useState<GitHubPreset[]>([]);
  const [url, setUrl] = useState('');
  const [urlError, setUrlError] = useState<string | null>(null);
  const [scope, setScope] = useState<Scope>(EVERYONE);
  const [editing, setEditing] = useState<string | null>(null);
  const [removing, setRemoving] = useState<GitHubResource | null>(null);

  const reload = useCallback(() => {
    const ticket = guard.begin();
    const mine =
      <T,>(apply: (value: T) => void) =>
      (value: T) => {
        if (ticket.isCurrent()) apply(value);
      };
    loadGitHubResources().then(
      mine((list: GitHubResource[]) => {
        setResources(list);
        setLoadError(null);
      }),
      mine((caught: unknown) => {
        setResources([]);
        setLoadError(failureText(caught, 'Failed to load GitHub resources.'));
      }),
    );
    loadGitHubAccessMode().then(mine(setMode), () => undefined);
    loadAssignableEmployees().then(mine(setEmployees), () => undefined);
    loadGitHubPresets().then(mine(setPresets), () => undefined);
  }, [guard]);

  useEffect(reload, [reload]);

  const flipMode = (field: string, value: boolean): void => {
    if (!mode) return;
    const before = mode;
    const next = { ...mode, [field]: value };
    setMode(next);
    void status.run(async () => {
      try {
        setMode(await saveGitHubAccessMode(next));
        return 'Access mode saved.';
      } catch (caught) {
        setMode(before);
        throw caught;
      }
    });
  };

  const add = (): void => {
    const problem = gitHubUrlError(url);
    setUrlError(problem);
    if (problem) return;
    if (!scopeComplete(scope)) {
      status.showError(
        `Select which ${scope.scopeLevel === 6 ? 'machine' : 'employee'} this approval applies to, or switch “Applies to” back to Everyone.`,
      );
      return;
    }
    void status.run(async () => {
      await addGitHubResource(url.trim(), scopeForRequest(scope));
      setUrl('');
      setScope(EVERYONE);
      reload();
      return 'Resource added.';
    });
  };

  const seed = (): void => {
    void status.run(async () => {
      const { added } = await seedGitHubDefaults();
      reload();
      return added > 0
        ? `Loaded ${added} organization${added === 1 ? '' : 's'}.`
        : 'All default organizations were already present.';
    });
  };

  const columns = [
    'GitHub resource',
    'Type',
    'Applies to',
    'Status',
    'Permissions',
    ...(canManage ? ['Actions'] : []),
  ];

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <h2 className={styles.title}>GitHub Access Control</h2>
      </header>
      <NoticeStrip notice={status.notice} onDismiss={status.dismiss} />
      <Panel glass title="Access mode">
        {mode === null ? (
          <p className={styles.muted}>
            <Spinner label="Loading access mode…" />{' '}
            <Button variant="ghost" size="sm" onClick={reload}>
              retry
            </Button>
          </p>
        ) : (
          <div className={rulesStyles.stack}>
            {MODE_SWITCHES.map(([field, title, hint]) => (
              <label key={field} className={rulesStyles.check}>
                <Switch.Root
                  className={rulesStyles.onSwitch}
                  aria-label={title}
                  checked={mode[field] === true}
                  disabled={status.busy || !canManage}
                  onCheckedChange={(on) => flipMode(field, on)}
                >
                  <Switch.Thumb className={styles.thumb} />
                </Switch.Root>
                <span>
                  <strong>{title}</strong>
                  <br />
                  <span className={styles.muted}>{hint}</span>
                </span>
              </label>
            ))}
          </div>
        )}
      </Panel>
      <div className={styles.toolbar}>
        {canManage && (
          <>
            <TextField
              label="GitHub URL"
              placeholder={GITHUB_EXAMPLE}
              value={url}
              error={urlError ?? undefined}
              wrapperClassName={styles.grow}
              onChange={(e) => setUrl(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === 'Enter') {
                  e.preventDefault();
                  add();
                }
              }}
            />
            <ScopePicker rows={rows} employees={employees} value={scope} onChange={setScope} />
            <Button variant="primary" icon={<Plus size={16} />} disabled={status.busy} onClick={add}>
              Add resource
            </Button>
            <Button icon={<Building2 size={16} />} disabled={status.busy} onClick={seed}>
              Load my organizations
            </Button>
          </>
        )}
        <Button icon={<RefreshCw size={16} />} onClick={reload}>
          Refresh
        </Button>
      </div>
      <Table aria-label="Approved GitHub resources">
        <thead>
          <tr>
            {columns.map((c) => (
              <th key={c} scope="col" className={c === 'Actions' ? tableStyles.actionsCell : undefined}>
                {c === 'Actions' ? <span className="ov-visually-hidden">{c}</span> : c.toUpperCase()}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {loadError ? (
            <tr>
              <td colSpan={columns.length} className={tableStyles.failedCell}>
                {loadError}
              </td>
            </tr>
          ) : resources === null ? (
            <tr>
              <td colSpan={columns.length} className={tableStyles.stateCell}>
                <Spinner label="Loading…" />
              </td>
            </tr>
          ) : resources.length === 0 ? (
            <tr>
              <td colSpan={columns.length} className={tableStyles.stateCell}>
                No approved GitHub resources yet.
              </td>
            </tr>
          ) : (
            resources.map((r) => {
              const display = resourceDisplay(r);
              return (
                <Fragment key={r.id}>
                  <tr>
                    <td className={rulesStyles.mono}>{display}</td>
                    <td className={r.repo ? rulesStyles.repo : rulesStyles.org}>
                      {r.repo ? 'Repository' : 'Organization'}
                    </td>
                    <td>{scopeDisplay(r)}</td>
                    <td>
                      {canManage ? (
                        <span className={rulesStyles.check}>
                          <Switch.Root
                            className={rulesStyles.onSwitch}
                            checked={r.enabled}
                            disabled={status.busy}
                            aria-label={`${r.enabled ? 'Disable' : 'Approve'} ${display}`}
                            onCheckedChange={(on) =>
                              void status.run(async () => {
                                await setGitHubResourceEnabled(r.id, on);
                                reload();
                              })
                            }
                          >
                            <Switch.Thumb className={styles.thumb} />
                          </Switch.Root>
                          {r.enabled ? 'Approved' : 'Disabled'}
                        </span>
                      ) : (
                        <Badge tone={r.enabled ? 'success' : 'neutral'}>
                          {r.enabled ? 'Approved' : 'Disabled'}
                        </Badge>
                      )}
                    </td>
                    <td>
                      {permissionSummary(r)}{' '}
                      {canManage && editing !== r.id && (
                        <IconButton
                          label={`Edit permissions for ${display}`}
                          title={editing === null ? 'Edit permissions' : 'Finish editing the open row first'}
                          icon={<Pencil size={14} />}
                          size="sm"
                          disabled={editing !== null}
                          onClick={() => {
                            status.dismiss();
                            setEditing(r.id);
                          }}
                        />
                      )}
                    </td>
                    {canManage && (
                      <td className={tableStyles.actionsCell}>
                        <IconButton
                          label={`Remove ${display}`}
                          title="Remove"
                          icon={<Trash2 size={16} />}
                          size="sm"
                          disabled={status.busy}
                          onClick={() => setRemoving(r)}
                        />
                      </td>
                    )}
                  </tr>
                  {editing === r.id && (
                    <tr>
                      <td colSpan={columns.length}>
                        <PermissionEditor
                          resource={r}
                          presets={presets}
                          status={status}
                          onDone={(saved) => {
                            setEditing(null);
                            if (saved) reload();
                          }}
                        />
                      </td>
                    </tr>
                  )}
                </Fragment>
              );
            })
          )}
        </tbody>
      </Table>
      <ConfirmDialog
        open={removing !== null}
        tone="danger"
        title="Remove from the approved list"
        subject={removing ? resourceDisplay(removing) : undefined}
        body={
          removing
            ? removing.scopeLevel === 0
              ? 'Approved for everyone'
              : scopeDisplay(removing)
            : undefined
        }
        confirmLabel="Remove"
        busyLabel="Removing…"
        onConfirm={() => (removing ? removeGitHubResource(removing.id) : undefined)}
        onConfirmed={() => {
          setRemoving(null);
          reload();
          status.showNotice('Resource removed.');
        }}
        onClose={() => setRemoving(null)}
      />
    </div>
  );
}
