// The denylist and allowlist: one page design for both kinds of custom domain rule.
import { useEffect, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { RefreshCw, Search, Upload } from 'lucide-react';
import { useCapabilityCheck, useEstate } from '../frame/hooks';
import { Button } from '../kit/Button';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { TextArea, TextField } from '../kit/Field';
import { NoticeStrip } from '../kit/NoticeStrip';
import { Panel } from '../kit/Panel';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { ListAddForm } from './ListAddForm';
import { ListTable } from './ListTable';
import { importListRules, loadListRules, removeListRule, setListRuleEnabled } from './listsApi';
import { LIST_TEXTS, importText, listScopeText } from './listTexts';
import type { ListKind, ListRule } from './types';
import { usePageStatus } from './usePageStatus';
import rules from './Rules.module.css';
import styles from './Tolvane.module.css';

const MANAGE: Record<ListKind, string> = { deny: 'TolvaneManageDenylist', allow: 'TolvaneManageAllowlist' };

export function ListPage({ kind }: { kind: ListKind }): ReactElement {
  const texts = LIST_TEXTS[kind];
  const { rows } = useEstate();
  const { capabilities } = useCapabilityCheck();
  const canManage = capabilities.has(MANAGE[kind]);
  const status = usePageStatus();
  const load = useMemo(() => () => loadListRules(kind), [kind]);
  const loaded = useGuardedLoad(load, 'Failed to load the list.', { keepData: true });
  const [list, setList] = useState<ListRule[] | null>(null);
  const [filter, setFilter] = useState('');
  const [reason, setReason] = useState('');
  const [importOpen, setImportOpen] = useState(false);
  const [importTextValue, setImportText] = useState('');
  const [removing, setRemoving] = useState<ListRule | null>(null);

  useEffect(() => {
    if (loaded.error) setList([]);
    else if (loaded.data) setList(loaded.data);
  }, [loaded.data, loaded.error]);

  const all = list ?? [];
  const active = all.filter((r) => r.enabled).length;

  const flip = (rule: ListRule): void => {
    void status.run(async () => {
      const updated = await setListRuleEnabled(kind, rule.id, !rule.enabled);
      setList((l) => (l ?? []).map((r) => (r.id === rule.id ? updated : r)));
    });
  };

  const runImport = (): void => {
    void status.run(async () => {
      const result = await importListRules(kind, importTextValue, reason.trim());
      loaded.reload();
      setImportOpen(false);
      setImportText('');
      return importText(result);
    });
  };

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h2 className={styles.title}>{texts.title}</h2>
          <p className={styles.subtitle}>
            {active} active · {all.length} total
          </p>
        </div>
        {canManage && (
          <Button
            icon={<Upload size={16} />}
            onClick={() => setImportOpen((o) => !o)}
            aria-expanded={importOpen}
          >
            Bulk import
          </Button>
        )}
      </header>
      {canManage && (
        <ListAddForm
          kind={kind}
          rows={rows}
          status={status}
          reason={reason}
          onReason={setReason}
          onAdded={(rule) => setList((l) => [rule, ...(l ?? [])])}
        />
      )}
      {canManage && importOpen && (
        <Panel glass>
          <div className={rules.stack}>
            <TextArea
              label="Domains to import"
              rows={6}
              placeholder={'partner.example.com\n*.cdn.example.net, media for the site'}
              value={importTextValue}
              onChange={(e) => setImportText(e.target.value)}
            />
            <p className={rules.hint}>
              One per line, or <code>domain,reason</code>. <code>#</code> comments are ignored.
            </p>
            <div className={rules.actions}>
              <Button
                variant="primary"
                icon={<Upload size={16} />}
                disabled={status.busy || importTextValue.trim() === ''}
                onClick={runImport}
              >
                Import
              </Button>
              <Button onClick={() => setImportOpen(false)}>Cancel</Button>
            </div>
          </div>
        </Panel>
      )}
      <NoticeStrip notice={status.notice} onDismiss={status.dismiss} />
      <div className={styles.toolbar}>
        <TextField
          label="Filter rules"
          hideLabel
          placeholder="Filter rules…"
          icon={<Search size={16} aria-hidden="true" />}
          value={filter}
          wrapperClassName={styles.grow}
          onChange={(e) => setFilter(e.target.value)}
        />
        <Button icon={<RefreshCw size={16} />} onClick={loaded.reload}>
          Refresh
        </Button>
      </div>
      <ListTable
        kind={kind}
        rules={list}
        filter={filter}
        loading={loaded.loading && list === null}
        error={loaded.error}
        canManage={canManage}
        busy={status.busy}
        onFlip={flip}
        onRemove={setRemoving}
      />
      <ConfirmDialog
        open={removing !== null}
        tone="danger"
        title={`Remove from the ${texts.word}`}
        subject={removing?.display}
        body={
          removing ? `${listScopeText(removing)}${removing.reason ? ` · ${removing.reason}` : ''}` : undefined
        }
        confirmLabel="Remove"
        busyLabel="Removing…"
        onConfirm={() => (removing ? removeListRule(kind, removing.id) : undefined)}
        onConfirmed={() => {
          const gone = removing!;
          setList((l) => (l ?? []).filter((r) => r.id !== gone.id));
          setRemoving(null);
          status.showNotice(`${gone.display} removed.`);
        }}
        onClose={() => setRemoving(null)}
      />
    </div>
  );
}
