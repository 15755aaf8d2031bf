// "File Transfer & DLP": the largest file and the file types allowed, for the organisation and per
// employee or machine, and the known file-sharing sites of the denylist.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Save, Trash2 } from 'lucide-react';
import { useCapabilityCheck, useEstate } from '../frame/hooks';
import { Button, IconButton } from '../kit/Button';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { TextField } from '../kit/Field';
import { NoticeStrip } from '../kit/NoticeStrip';
import { Panel } from '../kit/Panel';
import { DataTable } from '../kit/DataTable';
import { tableStyles } from '../kit/Table';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { scopeDisplay, scopeForRequest } from '../scopes/levels';
import { OverrideAdder, useAssignableEmployees } from '../scopes/ScopeControls';
import type { Scope } from '../scopes/types';
import { clearFileTransferPolicy, loadFileTransferPolicies, saveFileTransferPolicy } from './dataApi';
import {
  DEFAULT_EXTENSIONS,
  DEFAULT_MAX_BYTES,
  SHARING_GROUPS,
  SIZE_ERROR,
  fileTypes,
  mbText,
  mbToBytes,
} from './dataTexts';
import { loadListRules } from './listsApi';
import type { FileTransferPolicy, ListRule } from './types';
import { usePageStatus } from './usePageStatus';
import rulesStyles from './Rules.module.css';
import styles from './Tolvane.module.css';

const DEFAULT_TYPES_TEXT = DEFAULT_EXTENSIONS.join(', ');

async function loadPage(): Promise<{ policies: FileTransferPolicy[]; deny: ListRule[] }> {
  const [policies, deny] = await Promise.all([
    loadFileTransferPolicies(),
    loadListRules('deny').catch(() => []),
  ]);
  return { policies, deny };
}

export function FileTransferPage(): ReactElement {
  const { rows } = useEstate();
  const { capabilities } = useCapabilityCheck();
  const canManage = capabilities.has('TolvaneManageDlp');
  const employees = useAssignableEmployees();
  const status = usePageStatus();
  const load = useGuardedLoad(loadPage, 'Failed to load the file-transfer policy.', { keepData: true });
  const [orgMb, setOrgMb] = useState(mbText(DEFAULT_MAX_BYTES));
  const [orgTypes, setOrgTypes] = useState(DEFAULT_TYPES_TEXT);
  const [overrideMb, setOverrideMb] = useState('1024');
  const [overrideTypes, setOverrideTypes] = useState(DEFAULT_TYPES_TEXT);
  const [removing, setRemoving] = useState<FileTransferPolicy | null>(null);
  const policies = load.error ? [] : (load.data?.policies ?? []);
  const overrides = load.data === null && !load.error ? null : policies.filter((p) => p.scopeLevel !== 0);

  // Every load refills the organisation form from what is stored (the defaults when nothing is).
  useEffect(() => {
    if (!load.data) return;
    const stored = load.data.policies.find((p) => p.scopeLevel === 0);
    setOrgMb(mbText(stored?.maxBytes ?? DEFAULT_MAX_BYTES));
    setOrgTypes((stored?.allowedExtensions ?? DEFAULT_EXTENSIONS).join(', '));
  }, [load.data]);

  const save = (mb: string, types: string, scope: Scope, notice: string): void => {
    const bytes = mbToBytes(mb);
    if (bytes <= 0) {
      status.showError(SIZE_ERROR);
      return;
    }
    void status.run(async () => {
      await saveFileTransferPolicy(bytes, fileTypes(types), scopeForRequest(scope));
      load.reload();
      return notice;
    });
  };

  const sharing = (load.data?.deny ?? []).filter((r) => r.group && SHARING_GROUPS.includes(r.group));

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <h2 className={styles.title}>File Transfer &amp; DLP</h2>
      </header>
      <NoticeStrip notice={status.notice} onDismiss={status.dismiss} />
      {load.error && <p className={rulesStyles.fieldError}>{load.error}</p>}
      <Panel glass title="Organization default">
        <form
          className={styles.form}
          noValidate
          onSubmit={(e) => {
            e.preventDefault();
            save(orgMb, orgTypes, { scopeLevel: 0 }, 'Saved.');
          }}
        >
          <TextField
            label="Maximum size (MB)"
            aria-label="Organization size cap (MB)"
            inputMode="decimal"
            value={orgMb}
            disabled={!canManage}
            onChange={(e) => setOrgMb(e.target.value)}
          />
          <TextField
            label="Allowed file types"
            aria-label="Organization allowed types"
            hint="Anything else is blocked, as are archives, executables and scripts."
            placeholder={DEFAULT_TYPES_TEXT}
            value={orgTypes}
            disabled={!canManage}
            onChange={(e) => setOrgTypes(e.target.value)}
          />
          {canManage && (
            <Button type="submit" variant="primary" icon={<Save size={16} />} disabled={status.busy}>
              Save
            </Button>
          )}
        </form>
      </Panel>
      <Panel glass title="Per-employee / per-machine overrides">
        <div className={rulesStyles.stack}>
          <DataTable
            label="File-transfer overrides"
            columns={['Applies to', 'Cap', 'Allowed types', ...(canManage ? [''] : [])]}
            rows={overrides}
            rowKey={(p) => p.id}
            loadingLabel="Loading…"
            empty="No overrides — every machine follows the organization default."
            renderCells={(p) => (
              <>
                <td>
                  <strong>{scopeDisplay(p)}</strong>
                </td>
                <td>{mbText(p.maxBytes)} MB</td>
                <td>{(p.allowedExtensions ?? DEFAULT_EXTENSIONS).join(', ')}</td>
                {canManage && (
                  <td className={tableStyles.actionsCell}>
                    <IconButton
                      label={`Remove override for ${scopeDisplay(p)}`}
                      title="Remove override"
                      icon={<Trash2 size={16} />}
                      size="sm"
                      disabled={status.busy}
                      onClick={() => setRemoving(p)}
                    />
                  </td>
                )}
              </>
            )}
          />
          {canManage && (
            <OverrideAdder
              rows={rows}
              employees={employees}
              busy={status.busy}
              canAdd={mbToBytes(overrideMb) > 0}
              onAdd={(scope) => save(overrideMb, overrideTypes, scope, 'Override added.')}
            >
              <TextField
                label="Cap (MB)"
                aria-label="Override cap (MB)"
                inputMode="decimal"
                value={overrideMb}
                onChange={(e) => setOverrideMb(e.target.value)}
              />
              <TextField
                label="Allowed types"
                aria-label="Override allowed types"
                placeholder="pdf, docx, png"
                value={overrideTypes}
                onChange={(e) => setOverrideTypes(e.target.value)}
              />
            </OverrideAdder>
          )}
        </div>
      </Panel>
      <Panel glass title="Known file-sharing & cloud-storage sites">
        {sharing.length === 0 ? (
          <p className={styles.muted}>None loaded yet.</p>
        ) : (
          <div className={rulesStyles.stack}>
            {SHARING_GROUPS.map((group) => {
              const inGroup = sharing.filter((r) => r.group === group);
              if (inGroup.length === 0) return null;
              return (
                <section key={group} className={rulesStyles.stack} aria-label={group}>
                  <h3 className={styles.sectionLabel}>{group}</h3>
                  <div className={styles.chips}>
                    {inGroup.map((r) => (
                      <span key={r.id} className={r.enabled ? rulesStyles.chipOn : rulesStyles.chipOff}>
                        {r.display}
                      </span>
                    ))}
                  </div>
                </section>
              );
            })}
          </div>
        )}
      </Panel>
      <ConfirmDialog
        open={removing !== null}
        tone="danger"
        title="Remove override"
        subject={removing ? scopeDisplay(removing) : undefined}
        body="It falls back to the organization default."
        confirmLabel="Remove"
        busyLabel="Removing…"
        onConfirm={() => (removing ? clearFileTransferPolicy(removing.id) : undefined)}
        onConfirmed={() => {
          setRemoving(null);
          load.reload();
          status.showNotice('Override removed.');
        }}
        onClose={() => setRemoving(null)}
      />
    </div>
  );
}
