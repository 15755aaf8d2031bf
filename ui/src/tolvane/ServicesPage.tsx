// "Websites & Apps": the catalog of known services with their effective state for the viewed scope,
// block / allow per scope, bulk changes, the default catalog and custom services.
import { useCallback, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import {
  ChevronDown,
  ChevronRight,
  Download,
  Plus,
  RefreshCw,
  Search,
  ShieldBan,
  ShieldCheck,
} from 'lucide-react';
import { useCapabilityCheck, useEstate } from '../frame/hooks';
import { Badge } from '../kit/Badge';
import { Button, IconButton } from '../kit/Button';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { DataTable } from '../kit/DataTable';
import { TextField } from '../kit/Field';
import { NoticeStrip } from '../kit/NoticeStrip';
import { SelectionBar } from '../kit/SelectionBar';
import { SelectionCheckbox } from '../kit/SelectionCheckbox';
import { tableStyles } from '../kit/Table';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { ViewingPicker } from '../scopes/ScopeControls';
import { AddServiceForm } from './AddServiceForm';
import {
  clearCatalogRule,
  loadCatalogCategories,
  loadCatalogServices,
  removeCustomService,
  saveCatalogRule,
  saveCatalogRulesBulk,
  saveCustomService,
  seedDefaultCatalog,
} from './api';
import { RiskText, StateSwitch } from './parts';
import { ServiceDetails } from './ServiceDetails';
import { bulkResultText, domainsPreview, seedText, serviceFlippedText } from './texts';
import type { CatalogCategory, CatalogService, NewService, RuleAction } from './types';
import { usePageStatus } from './usePageStatus';
import { viewedEmployee, viewedScope } from './viewing';
import styles from './Tolvane.module.css';

const NONE: CatalogService[] = [];

function matches(s: CatalogService, needle: string): boolean {
  if (!needle) return true;
  return (
    s.name.toLowerCase().includes(needle) ||
    s.categoryName.toLowerCase().includes(needle) ||
    s.domains.some((d) => d.toLowerCase().includes(needle))
  );
}

export function ServicesPage(): ReactElement {
  const { rows } = useEstate();
  const { capabilities } = useCapabilityCheck();
  const canManage = capabilities.has('TolvaneManagePolicy');
  const [vmId, setVmId] = useState('');
  const [search, setSearch] = useState('');
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set());
  const [adding, setAdding] = useState(false);
  const [removing, setRemoving] = useState<CatalogService | null>(null);
  const status = usePageStatus();

  const load = useMemo(() => () => loadCatalogServices('', vmId), [vmId]);
  const services = useGuardedLoad(load, 'Failed to load services.', { keepData: true });
  // The add form's choices; a failure leaves the list empty and says nothing.
  const loadCategories = useMemo(
    () => () => loadCatalogCategories('').catch((): CatalogCategory[] => []),
    [],
  );
  const categories = useGuardedLoad(loadCategories, '');

  const list = services.error ? NONE : services.data;
  const needle = search.trim().toLowerCase();
  const shown = useMemo(() => (list ?? []).filter((s) => matches(s, needle)), [list, needle]);
  const blockedCount = (list ?? []).filter((s) => s.effective.blocked).length;
  const scope = viewedScope(vmId, rows);
  const employee = viewedEmployee(vmId, rows);
  const { reload } = services;

  const changeViewing = (id: string): void => {
    setVmId(id);
    setSelected(new Set());
  };

  const flip = (s: CatalogService, block: boolean): void => {
    void status.run(async () => {
      await saveCatalogRule({
        targetKind: 'Service',
        targetKey: s.key,
        action: block ? 'Block' : 'Allow',
        ...scope,
      });
      reload();
      return serviceFlippedText(s.name, block, employee);
    });
  };

  const bulk = (action: RuleAction): void => {
    const keys = [...selected];
    void status.run(async () => {
      const result = await saveCatalogRulesBulk({
        targetKind: 'Service',
        targetKeys: keys,
        action,
        ...scope,
      });
      setSelected(new Set());
      reload();
      return bulkResultText(result, action);
    });
  };

  const seed = (): void => {
    void status.run(async () => {
      const result = await seedDefaultCatalog();
      reload();
      categories.reload();
      return seedText(result);
    });
  };

  const save = (service: NewService): Promise<boolean> =>
    status.run(async () => {
      await saveCustomService(service);
      setAdding(false);
      reload();
      return `${service.name} added to the catalog.`;
    });

  const clearRule = useCallback(
    (s: CatalogService, ruleId: string) => {
      void status.run(async () => {
        await clearCatalogRule(ruleId);
        reload();
        return `${s.name}: rule cleared — back to inherited state.`;
      });
    },
    [status, reload],
  );

  const toggle = (set: ReadonlySet<string>, key: string, on: boolean): ReadonlySet<string> => {
    const next = new Set(set);
    if (on) next.add(key);
    else next.delete(key);
    return next;
  };

  const columns = [...(canManage ? [''] : []), 'Service', 'Category', 'Why', 'State', ''];
  let empty = 'No services match.';
  if ((list ?? []).length === 0) empty = 'The catalog is empty.';

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h2 className={styles.title}>Websites &amp; Apps</h2>
          <p className={styles.subtitle}>
            {blockedCount} blocked · {(list ?? []).length} in catalog
          </p>
        </div>
      </header>
      <div className={styles.toolbar}>
        <TextField
          label="Search services"
          hideLabel
          wrapperClassName={styles.grow}
          icon={<Search size={15} aria-hidden="true" />}
          placeholder="Search services, categories or domains…"
          value={search}
          onChange={(e) => setSearch(e.target.value)}
        />
        <ViewingPicker rows={rows} value={vmId} onChange={changeViewing} />
        {canManage && (
          <>
            <Button icon={<Download size={16} />} disabled={status.busy} onClick={seed}>
              Load default catalog
            </Button>
            <Button icon={<Plus size={16} />} variant="primary" onClick={() => setAdding((a) => !a)}>
              Add service
            </Button>
          </>
        )}
        <Button icon={<RefreshCw size={16} />} onClick={reload}>
          Refresh
        </Button>
      </div>
      <NoticeStrip notice={status.notice} onDismiss={status.dismiss} />
      {canManage && adding && (
        <AddServiceForm categories={categories.data ?? []} busy={status.busy} onSave={save} />
      )}
      <DataTable
        label="Services"
        columns={columns}
        rows={list === null ? null : shown}
        rowKey={(s) => s.key}
        loading={services.loading && list === null}
        busy={services.loading}
        loadingLabel="Loading…"
        error={services.error}
        empty={empty}
        rowClassName={(s) => (s.effective.blocked ? styles.blockedRow : undefined)}
        renderExpanded={(s) =>
          open.has(s.key) ? (
            <ServiceDetails
              service={s}
              vmId={vmId}
              canManage={canManage}
              busy={status.busy}
              onClear={(rule) => clearRule(s, rule.id)}
              onRemove={() => setRemoving(s)}
            />
          ) : null
        }
        renderCells={(s) => (
          <>
            {canManage && (
              <td className={tableStyles.checkCell}>
                <SelectionCheckbox
                  label={`Select ${s.name}`}
                  checked={selected.has(s.key)}
                  onCheckedChange={(on) => setSelected((set) => toggle(set, s.key, on))}
                />
              </td>
            )}
            <td>
              <span className={styles.name}>
                {s.name}
                {s.isCustom && <Badge tone="accent">CUSTOM</Badge>}
              </span>
              <div className={styles.muted}>{domainsPreview(s.domains)}</div>
            </td>
            <td>
              {s.categoryName}
              <RiskText risk={s.risk} />
            </td>
            <td className={`${styles.why} ${s.effective.hasConflict ? styles.conflict : ''}`}>
              {s.effective.explanation}
            </td>
            <td>
              <StateSwitch
                name={s.name}
                blocked={s.effective.blocked}
                disabled={status.busy || !canManage}
                onFlip={(block) => flip(s, block)}
              />
            </td>
            <td className={tableStyles.actionsCell}>
              <IconButton
                label={`Details of ${s.name}`}
                aria-expanded={open.has(s.key)}
                icon={open.has(s.key) ? <ChevronDown size={16} /> : <ChevronRight size={16} />}
                onClick={() => setOpen((set) => toggle(set, s.key, !set.has(s.key)))}
              />
            </td>
          </>
        )}
      />
      {canManage && (
        <SelectionBar
          count={selected.size}
          noun="service"
          busy={status.busy}
          onClear={() => setSelected(new Set())}
          actions={
            <>
              <Button
                size="sm"
                variant="danger"
                icon={<ShieldBan size={14} />}
                disabled={status.busy}
                onClick={() => bulk('Block')}
              >
                Block selected
              </Button>
              <Button
                size="sm"
                variant="primary"
                icon={<ShieldCheck size={14} />}
                disabled={status.busy}
                onClick={() => bulk('Allow')}
              >
                Allow selected
              </Button>
            </>
          }
        />
      )}
      <ConfirmDialog
        open={removing !== null}
        title="Remove from the catalog"
        subject={removing?.name}
        body="Its rules are removed with it."
        tone="danger"
        confirmLabel="Remove"
        busyLabel="Removing…"
        onConfirm={async () => {
          if (removing) await removeCustomService(removing.key);
        }}
        onConfirmed={() => {
          const name = removing?.name ?? '';
          setRemoving(null);
          reload();
          void status.run(async () => `${name} removed from the catalog.`);
        }}
        onClose={() => setRemoving(null)}
      />
    </div>
  );
}
