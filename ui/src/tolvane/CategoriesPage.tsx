// "Categories": decide a whole category of the catalog at once, per viewed scope; custom categories.
import { useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { Eraser, Plus, RefreshCw } from 'lucide-react';
import { useCapabilityCheck, useEstate } from '../frame/hooks';
import { Badge } from '../kit/Badge';
import { Button } from '../kit/Button';
import { DataTable } from '../kit/DataTable';
import { TextField } from '../kit/Field';
import { NoticeStrip } from '../kit/NoticeStrip';
import { tableStyles } from '../kit/Table';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { ViewingPicker } from '../scopes/ScopeControls';
import { addCustomCategory, clearCatalogRule, loadCatalogCategories, saveCatalogRule } from './api';
import { RiskText, StateSwitch } from './parts';
import { categoryFlippedText, ruleAtViewedScope } from './texts';
import type { CatalogCategory } from './types';
import { usePageStatus } from './usePageStatus';
import { viewedEmployee, viewedScope } from './viewing';
import styles from './Tolvane.module.css';

export function CategoriesPage(): ReactElement {
  const { rows } = useEstate();
  const { capabilities } = useCapabilityCheck();
  const canManage = capabilities.has('TolvaneManagePolicy');
  const [vmId, setVmId] = useState('');
  const [newName, setNewName] = useState('');
  const status = usePageStatus();
  const load = useMemo(() => () => loadCatalogCategories(vmId), [vmId]);
  const categories = useGuardedLoad(load, 'Failed to load categories.', { keepData: true });
  const { reload } = categories;
  const list = categories.error ? [] : categories.data;
  const scope = viewedScope(vmId, rows);
  const employee = viewedEmployee(vmId, rows);

  const flip = (c: CatalogCategory, block: boolean): void => {
    void status.run(async () => {
      await saveCatalogRule({
        targetKind: 'Category',
        targetKey: c.key,
        action: block ? 'Block' : 'Allow',
        ...scope,
      });
      reload();
      return categoryFlippedText(c.name, c.serviceCount, block, employee);
    });
  };

  const add = (): void => {
    const name = newName.trim();
    if (!name) return;
    void status.run(async () => {
      await addCustomCategory(name);
      setNewName('');
      reload();
      return `Category "${name}" added.`;
    });
  };

  const clear = (c: CatalogCategory, ruleId: string): void => {
    void status.run(async () => {
      await clearCatalogRule(ruleId);
      reload();
      return `${c.name}: rule cleared.`;
    });
  };

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <h2 className={styles.title}>Categories</h2>
      </header>
      <div className={styles.toolbar}>
        <ViewingPicker rows={rows} value={vmId} onChange={setVmId} />
        {canManage && (
          <form
            className={styles.toolbar}
            onSubmit={(e) => {
              e.preventDefault();
              add();
            }}
          >
            <TextField
              label="New category"
              placeholder="Custom category name"
              value={newName}
              onChange={(e) => setNewName(e.target.value)}
            />
            <Button type="submit" icon={<Plus size={16} />} disabled={status.busy || newName.trim() === ''}>
              Add
            </Button>
          </form>
        )}
        <Button icon={<RefreshCw size={16} />} onClick={reload}>
          Refresh
        </Button>
      </div>
      <NoticeStrip notice={status.notice} onDismiss={status.dismiss} />
      <DataTable
        label="Categories"
        columns={['Category', 'Why', 'State', ...(canManage ? [''] : [])]}
        rows={list}
        rowKey={(c) => c.key}
        loading={categories.loading && list === null}
        busy={categories.loading}
        loadingLabel="Loading…"
        error={categories.error}
        empty="No categories yet."
        rowClassName={(c) => (c.effective.blocked ? styles.blockedRow : undefined)}
        renderCells={(c) => {
          const clearable = canManage ? ruleAtViewedScope(c.rules, vmId) : undefined;
          return (
            <>
              <td>
                <span className={styles.name}>
                  {c.name}
                  {c.isCustom && <Badge tone="accent">CUSTOM</Badge>}
                  <RiskText risk={c.risk} />
                </span>
                <div className={styles.muted}>
                  {c.serviceCount} {c.serviceCount === 1 ? 'service' : 'services'}
                  {c.description ? ` · ${c.description}` : ''}
                </div>
              </td>
              <td className={styles.why}>{c.effective.explanation}</td>
              <td>
                <StateSwitch
                  name={c.name}
                  blocked={c.effective.blocked}
                  disabled={status.busy || !canManage}
                  onFlip={(block) => flip(c, block)}
                />
              </td>
              {canManage && (
                <td className={tableStyles.actionsCell}>
                  {clearable && (
                    <Button
                      size="sm"
                      icon={<Eraser size={14} />}
                      disabled={status.busy}
                      onClick={() => clear(c, clearable.id)}
                    >
                      Clear
                    </Button>
                  )}
                </td>
              )}
            </>
          );
        }}
      />
    </div>
  );
}
