// The workstation drawer: one machine's identity, live state and every per-machine action, in nine
// tabs. "Details" on a table row opens it; opening it for another machine starts a fresh drawer.
import { useState } from 'react';
import type { ReactElement } from 'react';
import { Dialog, Tabs } from 'radix-ui';
import { X } from 'lucide-react';
import { useCapabilityCheck, useFrameSession } from '../frame/hooks';
import { Button, IconButton } from '../kit/Button';
import { useReadOnly } from '../kit/readOnly';
import type { WorkstationRow } from '../workstations/types';
import { ActivityTab } from './ActivityTab';
import { CertificatesTab } from './CertificatesTab';
import { asDrawerTab, DRAWER_TABS, tabLabel, type DrawerTab, type HostedTab } from './drawer';
import { DrawerHeader } from './DrawerHeader';
import { useDrawerPanels } from './drawerPanels';
import { MetricsTab } from './MetricsTab';
import { OverviewTab } from './OverviewTab';
import { useDrawerState } from './useDrawerState';
import styles from './WorkstationDrawer.module.css';

export interface WorkstationDrawerProps {
  /** The machine shown; null keeps the drawer closed. */
  row: WorkstationRow | null;
  onClose: () => void;
  onOpenStream: (row: WorkstationRow) => void;
  /** Reloads the workstation list (after a deletion). */
  onReload: () => void;
  /** The tab to open on (a link to a machine's software, say); the first tab when absent or unknown. */
  initialTab?: string | null;
}

export function WorkstationDrawer({
  row,
  onClose,
  onOpenStream,
  onReload,
  initialTab = null,
}: WorkstationDrawerProps): ReactElement {
  return (
    <Dialog.Root open={row !== null} onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className={styles.scrim} />
        <Dialog.Content className={styles.drawer} aria-describedby={undefined}>
          {row && (
            <DrawerBody
              key={`${row.id}:${initialTab ?? ''}`}
              row={row}
              initialTab={initialTab}
              onClose={onClose}
              onOpenStream={onOpenStream}
              onReload={onReload}
            />
          )}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

function DrawerBody({
  row,
  onClose,
  onOpenStream,
  onReload,
  initialTab,
}: WorkstationDrawerProps & { row: WorkstationRow }): ReactElement {
  const { role } = useFrameSession();
  const { capabilities } = useCapabilityCheck();
  const panels = useDrawerPanels();
  const superAdmin = role === 'SuperAdministrator';
  const [tab, setTab] = useState<DrawerTab>(() => asDrawerTab(initialTab));
  const state = useDrawerState(row);
  const readOnly = useReadOnly();

  const canEdit = (hosted: HostedTab): boolean => {
    if (readOnly) return false;
    if (hosted === 'policy' || hosted === 'software') {
      return role === 'SuperAdministrator' || role === 'Administrator';
    }
    if (hosted === 'guard') return capabilities.has('ManageGitHubGuard');
    return false;
  };

  const hosted = (name: HostedTab): ReactElement => {
    const Panel = panels[name];
    if (!Panel) return <p className={styles.muted}>Not available yet</p>;
    return <Panel vmId={row.id} employee={row.employee} canEdit={canEdit(name)} />;
  };

  return (
    <>
      <div className={styles.top}>
        <Dialog.Title className="ov-visually-hidden">{`${row.vm} details`}</Dialog.Title>
        <DrawerHeader row={row} state={state} superAdmin={superAdmin} />
        <Dialog.Close asChild>
          <IconButton className={styles.closeIcon} label="Close details" icon={<X size={16} />} size="sm" />
        </Dialog.Close>
      </div>

      <Tabs.Root className={styles.tabs} value={tab} onValueChange={(value) => setTab(value as DrawerTab)}>
        <Tabs.List className={styles.tabList} aria-label="Machine details">
          {DRAWER_TABS.map((t) => (
            <Tabs.Trigger key={t} value={t} className={styles.tab}>
              {tabLabel(t)}
            </Tabs.Trigger>
          ))}
        </Tabs.List>
        <div className={styles.body}>
          <Tabs.Content value="overview" className={styles.panel}>
            <OverviewTab
              row={row}
              state={state}
              superAdmin={superAdmin}
              onDeleted={() => {
                onReload();
                onClose();
              }}
            />
          </Tabs.Content>
          <Tabs.Content value="policy" className={styles.panel}>
            {hosted('policy')}
          </Tabs.Content>
          <Tabs.Content value="guard" className={styles.panel}>
            {hosted('guard')}
          </Tabs.Content>
          <Tabs.Content value="software" className={styles.panel}>
            {hosted('software')}
          </Tabs.Content>
          <Tabs.Content value="metrics" className={styles.panel}>
            <MetricsTab row={row} />
          </Tabs.Content>
          <Tabs.Content value="activity" className={styles.panel}>
            <ActivityTab vmId={row.id} />
          </Tabs.Content>
          <Tabs.Content value="recordings" className={styles.panel}>
            {hosted('recordings')}
          </Tabs.Content>
          <Tabs.Content value="report" className={styles.panel}>
            {hosted('report')}
          </Tabs.Content>
          <Tabs.Content value="certificates" className={styles.panel}>
            <CertificatesTab row={row} state={state} />
          </Tabs.Content>
        </div>
      </Tabs.Root>

      <footer className={styles.footer}>
        {row.status === 'connected' ? (
          <Button
            variant="primary"
            block
            onClick={() => {
              onClose();
              onOpenStream(row);
            }}
          >
            Open Live Stream
          </Button>
        ) : (
          <Button block disabled>
            {row.status === 'connecting' ? 'Connecting…' : 'Offline'}
          </Button>
        )}
        <Button onClick={onClose}>Close</Button>
      </footer>
    </>
  );
}
