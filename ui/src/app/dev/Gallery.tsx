// Internal style-guide page for looking at the kit in a browser (`?view=gallery`, optionally
// `&theme=dark` and `&dialog=destructive|confirm|form`). Not linked from the console.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Download, LockOpen, Moon, Plus, Search, Settings, Sun, Trash2, Users } from 'lucide-react';
import { Badge } from '../../kit/Badge';
import { Button, IconButton } from '../../kit/Button';
import { ConfirmDialog } from '../../kit/ConfirmDialog';
import { DestructiveActionDialog } from '../../kit/DestructiveActionDialog';
import { EmptyState } from '../../kit/EmptyState';
import { Select, TextArea, TextField } from '../../kit/Field';
import { FilterChips } from '../../kit/FilterChips';
import { FormDialog } from '../../kit/FormDialog';
import { byteSizeText } from '../../kit/formats';
import { NoticeStrip } from '../../kit/NoticeStrip';
import { Pager } from '../../kit/Pager';
import { Panel } from '../../kit/Panel';
import { SelectionBar } from '../../kit/SelectionBar';
import { SelectionCheckbox } from '../../kit/SelectionCheckbox';
import { Spinner } from '../../kit/Spinner';
import { Table, tableStyles } from '../../kit/Table';
import { DEPARTMENTS } from '../../workstations/departments';
import { StatusBadge } from '../../workstations/StatusBadge';
import { WORKSTATION_STATUSES } from '../../workstations/status';
import type { WorkstationRow } from '../../workstations/types';
import { WorkstationCard } from '../../workstations/WorkstationCard';
import styles from './Gallery.module.css';

type DialogName = 'destructive' | 'confirm' | 'form' | null;

const params = new URLSearchParams(window.location.search);

function applyTheme(theme: 'light' | 'dark'): void {
  document.documentElement.setAttribute('data-theme', theme);
  document.documentElement.classList.toggle('dark', theme === 'dark');
}

const BASE_ROW: WorkstationRow = {
  id: 'vm-1',
  employee: 'Jane Doe',
  initials: 'JD',
  dept: 'Finance',
  email: '—',
  vm: 'FIN-LAPTOP-07',
  vmId: 'WS-007',
  ip: '100.64.0.7',
  os: 'Windows 11 Pro',
  agent: '3.2.1',
  status: 'connected',
  captureState: null,
  captureDetail: null,
  cpu: 42,
  ram: 67,
  net: null,
  netLabel: '—',
  lastSeen: '02/03/2026, 09:15:00',
  hb: '—',
  displays: [],
  enrollmentState: 'Enrolled',
};

const CARDS: WorkstationRow[] = [
  BASE_ROW,
  {
    ...BASE_ROW,
    id: 'vm-2',
    employee: 'Omar Haddad',
    initials: 'OH',
    dept: 'Engineering',
    vm: 'ENG-WS-12',
    cpu: 86.4,
    ram: 74,
  },
  {
    ...BASE_ROW,
    id: 'vm-3',
    employee: 'Lena Fischer',
    initials: 'LF',
    dept: 'Design',
    vm: 'DSN-MAC-03',
    captureState: 'CaptureFailed',
    captureDetail: 'No display attached',
    cpu: 12,
    ram: null,
  },
  {
    ...BASE_ROW,
    id: 'vm-4',
    employee: 'Kwame Mensah',
    initials: 'KM',
    dept: 'Sales',
    vm: 'SLS-LT-22',
    status: 'connecting',
  },
  {
    ...BASE_ROW,
    id: 'vm-5',
    employee: 'Ana Souza',
    initials: 'AS',
    dept: 'HR',
    vm: 'HR-PC-04',
    status: 'reconnecting',
  },
  {
    ...BASE_ROW,
    id: 'vm-6',
    employee: 'Tom Becker',
    initials: 'TB',
    dept: 'Legal',
    vm: 'LGL-PC-01',
    status: 'offline',
  },
  {
    ...BASE_ROW,
    id: 'vm-7',
    employee: 'Mei Lin',
    initials: 'ML',
    dept: 'QA',
    vm: 'QA-VM-09',
    status: 'updateRequired',
  },
  {
    ...BASE_ROW,
    id: 'vm-8',
    employee: 'Raj Patel',
    initials: 'RP',
    dept: 'IT',
    vm: 'IT-ADMIN-02',
    status: 'agentStopped',
    captureState: 'PausedLocked',
  },
];

const RECORDINGS = [
  { id: 'r1', who: 'Jane Doe', vm: 'FIN-LAPTOP-07', when: '02/03/2026, 09:00', size: 48_234_112 },
  { id: 'r2', who: 'Omar Haddad', vm: 'ENG-WS-12', when: '02/03/2026, 08:45', size: 131_072_000 },
  { id: 'r3', who: 'Lena Fischer', vm: 'DSN-MAC-03', when: '02/03/2026, 08:30', size: 3_565_158 },
  { id: 'r4', who: 'Tom Becker', vm: 'LGL-PC-01', when: '01/03/2026, 17:10', size: 982_115_328 },
];

const SWATCHES = ['accent', 'green', 'amber', 'red', 'blue', 'grey', 'surface', 'surface-sunken'];

export function KitGallery(): ReactElement {
  const [theme, setTheme] = useState<'light' | 'dark'>(params.get('theme') === 'dark' ? 'dark' : 'light');
  const [dialog, setDialog] = useState<DialogName>((params.get('dialog') as DialogName) ?? null);
  const [selected, setSelected] = useState<Set<string>>(new Set(['r1', 'r2']));
  const [page, setPage] = useState(4);
  const [result, setResult] = useState('success');

  useEffect(() => applyTheme(theme), [theme]);

  const all = selected.size === RECORDINGS.length;
  const some = selected.size > 0 && !all;
  const selectedBytes = RECORDINGS.filter((r) => selected.has(r.id)).reduce((sum, r) => sum + r.size, 0);
  const toggle = (id: string, on: boolean): void =>
    setSelected((current) => {
      const next = new Set(current);
      if (on) next.add(id);
      else next.delete(id);
      return next;
    });
  const close = (): void => setDialog(null);
  const slow = (fail: boolean) => (): Promise<void> =>
    new Promise((resolve, reject) => setTimeout(() => (fail ? reject(new Error('')) : resolve()), 1200));

  return (
    <div className={styles.page}>
      <header className={styles.top}>
        <div style={{ flex: 1 }}>
          <h1>Orvalis kit</h1>
          <p>Controls, formats and surfaces shared by every page.</p>
        </div>
        <IconButton
          label={theme === 'dark' ? 'Switch to light theme' : 'Switch to dark theme'}
          icon={theme === 'dark' ? <Sun size={18} /> : <Moon size={18} />}
          variant="secondary"
          onClick={() => setTheme(theme === 'dark' ? 'light' : 'dark')}
        />
      </header>

      <div className={styles.grid2}>
        <Panel glass title="Buttons" description="Variants, sizes, busy and icon-only">
          <div className={styles.stack}>
            <div className={styles.row}>
              <Button variant="primary" icon={<Plus size={16} />}>
                Add VM
              </Button>
              <Button>Secondary</Button>
              <Button variant="subtle">Subtle</Button>
              <Button variant="ghost">Ghost</Button>
              <Button variant="danger" icon={<Trash2 size={16} />}>
                Delete
              </Button>
            </div>
            <div className={styles.row}>
              <Button size="sm" variant="primary">
                Small
              </Button>
              <Button size="lg" variant="primary">
                Large
              </Button>
              <Button busy busyLabel="Saving…" variant="primary">
                Save
              </Button>
              <Button disabled>Disabled</Button>
              <Button variant="dangerSubtle">Revoke</Button>
            </div>
            <div className={styles.row}>
              <IconButton label="Settings" icon={<Settings size={18} />} />
              <IconButton label="Download" icon={<Download size={18} />} variant="secondary" />
              <IconButton label="Search" icon={<Search size={16} />} size="sm" variant="subtle" />
              <Spinner label="Loading" />
            </div>
          </div>
        </Panel>

        <Panel glass title="Fields">
          <div className={styles.fields}>
            <TextField label="VM Name" placeholder="FIN-LAPTOP-07" required />
            <TextField label="Search" icon={<Search size={15} />} placeholder="Search by name or VM ID…" />
            <Select
              label="Department"
              placeholder="Select a department"
              options={DEPARTMENTS.map((d) => ({ value: d, label: d }))}
              defaultValue=""
            />
            <TextField label="Tailscale address" defaultValue="100.64.0" error="Enter a full IPv4 address." />
            <TextArea label="Note" placeholder="Why this change is made" wrapperClassName="" rows={2} />
            <TextField label="Agent version" defaultValue="3.2.1" disabled hint="Reported by the agent." />
          </div>
        </Panel>
      </div>

      <Panel glass title="Status and tone">
        <div className={styles.stack}>
          <div className={styles.row}>
            {WORKSTATION_STATUSES.map((s) => (
              <StatusBadge key={s} status={s} />
            ))}
          </div>
          <div className={styles.row}>
            <Badge tone="neutral">Neutral</Badge>
            <Badge tone="success" dot>
              Enforced
            </Badge>
            <Badge tone="warning">2 offline</Badge>
            <Badge tone="danger" dot>
              1 needs attention
            </Badge>
            <Badge tone="info">Read-only</Badge>
            <Badge tone="accent" icon={<Users size={12} />}>
              Super Administrator
            </Badge>
            <Badge tone="success" variant="outline" size="lg">
              5 VMs healthy
            </Badge>
          </div>
          <NoticeStrip
            notice={{ tone: 'success', text: 'Policy saved. Agents pick it up within a minute.' }}
            onDismiss={() => {}}
          />
          <NoticeStrip
            notice={{ tone: 'info', text: 'Sync paused while the archive folder is unavailable.' }}
            onDismiss={() => {}}
          />
          <NoticeStrip
            notice={{ tone: 'error', text: 'Failed to load virtual machines.' }}
            onDismiss={() => {}}
          />
        </div>
      </Panel>

      <Panel
        glass
        flush
        title="Recordings"
        description="Table, selection, pager and bulk actions"
        actions={
          <>
            <Button onClick={() => setDialog('form')}>Form dialog</Button>
            <Button onClick={() => setDialog('confirm')}>Confirm dialog</Button>
            <Button variant="danger" onClick={() => setDialog('destructive')}>
              Destructive dialog
            </Button>
          </>
        }
      >
        <div style={{ padding: '0 20px' }}>
          <FilterChips
            label="Result"
            value={result}
            onSelect={setResult}
            chips={[
              { value: 'success', label: 'Success', tone: 'green' },
              { value: 'denied', label: 'Denied', tone: 'red' },
              { value: 'abandoned', label: 'Abandoned', tone: 'amber' },
              { value: 'other', label: 'Other' },
            ]}
          />
          <Pager
            noun="recordings"
            position="top"
            page={page}
            pageSize={100}
            total={2_431}
            onPageChange={setPage}
          />
        </div>
        <Table aria-label="Recordings">
          <thead>
            <tr>
              <th className={tableStyles.checkCell}>
                <SelectionCheckbox
                  label="Select all recordings"
                  checked={all ? true : some ? 'mixed' : false}
                  onCheckedChange={(on) => setSelected(on ? new Set(RECORDINGS.map((r) => r.id)) : new Set())}
                />
              </th>
              <th>Employee</th>
              <th>VM</th>
              <th>Recorded</th>
              <th className={tableStyles.num}>Size</th>
            </tr>
          </thead>
          <tbody>
            {RECORDINGS.map((r) => (
              <tr key={r.id} data-selected={selected.has(r.id)}>
                <td className={tableStyles.checkCell}>
                  <SelectionCheckbox
                    label={`Select recording of ${r.who}`}
                    checked={selected.has(r.id)}
                    onCheckedChange={(on) => toggle(r.id, on)}
                  />
                </td>
                <td>{r.who}</td>
                <td className={tableStyles.mono}>{r.vm}</td>
                <td className={tableStyles.muted}>{r.when}</td>
                <td className={tableStyles.num}>{byteSizeText(r.size)}</td>
              </tr>
            ))}
          </tbody>
        </Table>
        <div style={{ padding: '0 20px 12px' }}>
          <Pager
            noun="recordings"
            position="bottom"
            page={page}
            pageSize={100}
            total={2_431}
            onPageChange={setPage}
          />
          <SelectionBar
            count={selected.size}
            noun="recording"
            bytes={selectedBytes}
            onClear={() => setSelected(new Set())}
            onDeleteSelected={() => setDialog('destructive')}
          />
        </div>
      </Panel>

      <section className={styles.stack}>
        <h2 className={styles.sectionTitle}>Workstation cards</h2>
        <div className={styles.cards}>
          {CARDS.map((row) => (
            <WorkstationCard key={row.id} row={row} onView={() => {}} />
          ))}
        </div>
      </section>

      <div className={styles.grid2}>
        <Panel glass>
          <EmptyState
            icon={<Users size={22} />}
            title="No VMs enrolled"
            text="Add a VM to start monitoring. The agent registers itself with the code you create."
            action={
              <Button variant="primary" icon={<Plus size={16} />}>
                Add VM
              </Button>
            }
          />
        </Panel>
        <Panel glass title="Palette and type">
          <div className={styles.stack}>
            <div className={styles.swatches}>
              {SWATCHES.map((name) => (
                <div key={name} className={styles.swatch}>
                  <div
                    className={styles.chip}
                    style={{
                      background: `var(--ov-${name.startsWith('surface') ? name : `${name}${name === 'accent' ? '' : '-solid'}`})`,
                    }}
                  />
                  {name}
                </div>
              ))}
            </div>
            <div className={styles.type}>
              <span style={{ fontSize: 'var(--ov-text-3xl)', fontWeight: 700 }} className="ov-num">
                1,284
              </span>
              <span style={{ fontSize: 'var(--ov-text-xl)', fontWeight: 600 }}>Dialog title</span>
              <span style={{ fontSize: 'var(--ov-text-md)' }}>
                Body text for explanations and table cells.
              </span>
              <span style={{ fontSize: 'var(--ov-text-xs)', color: 'var(--ov-text-subtle)' }}>
                Caption and meta text
              </span>
            </div>
          </div>
        </Panel>
      </div>

      <DestructiveActionDialog
        open={dialog === 'destructive'}
        title="Delete recordings"
        facts={[
          { label: 'Recordings', value: '250' },
          { label: 'Employees', value: '12' },
          { label: 'Size', value: byteSizeText(9_663_676_416) },
        ]}
        description="The files are removed from the service for good. Copies already saved to this computer stay."
        confirmPhrase="250"
        confirmLabel="Delete 250 recordings"
        onConfirm={slow(true)}
        onClose={close}
      />
      <ConfirmDialog
        open={dialog === 'confirm'}
        title="Unlock workstation"
        subject="FIN-LAPTOP-07 · Jane Doe"
        body="The employee can sign in again at once. The violation stays in the log."
        tone="primary"
        icon={<LockOpen size={16} />}
        confirmLabel="Unlock"
        busyLabel="Unlocking…"
        onConfirm={slow(false)}
        onConfirmed={close}
        onClose={close}
      />
      <FormDialog
        open={dialog === 'form'}
        title="Add website rule"
        fields={[
          { key: 'domain', label: 'Domain', required: true, placeholder: 'example.com' },
          { key: 'note', label: 'Note', multiline: true, placeholder: 'Why this rule exists' },
        ]}
        submitLabel="Add rule"
        busyLabel="Adding…"
        onSubmit={slow(true)}
        onSubmitted={close}
        onClose={close}
      />
    </div>
  );
}
