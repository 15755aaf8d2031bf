import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { POLICY_TOGGLE_KEYS, type PolicyToggles } from '../monitoring/types';
import { renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { SettingsCardsContext } from './settingsCards';
import { SettingsPage } from './SettingsPage';
import type { SettingEntry, SoftwareRelease } from './types';

const server = startServiceServer();

const GLOBAL_LIST: SettingEntry[] = [
  { key: 'Recording.SegmentMinutes', value: '5', group: 'Recording', overrideOnly: false },
  { key: 'Recording.BlackoutStart', value: '22:00', group: 'Recording', overrideOnly: false },
  { key: 'Media.RetentionHours', value: '', group: 'Recording', overrideOnly: true },
  { key: 'Streaming.DefaultQuality', value: 'Balanced', group: 'Streaming', overrideOnly: false },
  { key: 'Streaming.MaxFrameRate', value: '30', group: 'Streaming', overrideOnly: false },
  { key: 'Heartbeat.OfflineSeconds', value: '120', group: 'Heartbeat', overrideOnly: false },
  { key: 'Update.Channel', value: 'Production', group: 'Agent Updates', overrideOnly: false },
  { key: 'Session.TimeoutMinutes', value: '60', group: 'Administration', overrideOnly: false },
  { key: 'Security.SoftwareApproval', value: 'false', group: 'Software Approval', overrideOnly: false },
];
const ORG_ONLY = new Set(['Heartbeat.OfflineSeconds', 'Session.TimeoutMinutes']);

/** A small settings service: organisation values, one machine's own values, and what was sent. */
function serveSettings(fail: { vmPut?: string } = {}) {
  const globals = new Map(GLOBAL_LIST.map((e) => [e.key, e.value]));
  const own = new Map<string, string>();
  const sent: { method: string; path: string; body?: unknown }[] = [];
  const globalList = (): SettingEntry[] => GLOBAL_LIST.map((e) => ({ ...e, value: globals.get(e.key)! }));
  const vmList = (): SettingEntry[] =>
    GLOBAL_LIST.map((e) => ({
      key: e.key,
      group: e.group,
      value: own.get(e.key) ?? globals.get(e.key)!,
      source: own.has(e.key) ? 'Vm' : 'Global',
      globalValue: globals.get(e.key)!,
      overridable: !ORG_ONLY.has(e.key),
    }));
  server.use(
    http.get(api('/api/settings'), () => HttpResponse.json(globalList())),
    http.put(api('/api/settings'), async ({ request }) => {
      const body = (await request.json()) as Record<string, string>;
      sent.push({ method: 'PUT', path: '/api/settings', body });
      for (const [k, v] of Object.entries(body)) globals.set(k, v);
      return HttpResponse.json(globalList());
    }),
    http.get(api('/api/settings/vm/vm1'), () => HttpResponse.json(vmList())),
    http.put(api('/api/settings/vm/vm1'), async ({ request }) => {
      const body = (await request.json()) as Record<string, string>;
      sent.push({ method: 'PUT', path: '/api/settings/vm/vm1', body });
      if (fail.vmPut) return HttpResponse.json({ message: fail.vmPut }, { status: 400 });
      for (const [k, v] of Object.entries(body)) own.set(k, v);
      return HttpResponse.json(vmList());
    }),
    http.delete(api('/api/settings/vm/vm1/:key'), ({ request, params }) => {
      sent.push({ method: 'DELETE', path: new URL(request.url).pathname });
      own.delete(params.key as string);
      return HttpResponse.json(vmList());
    }),
  );
  return { sent, own };
}

function serveReleases(publish?: (body: Record<string, unknown>) => Response) {
  const list: SoftwareRelease[] = [
    {
      id: 'r1',
      version: '4.2.1',
      channel: 'Production',
      publishedUtc: '2026-03-01T10:00:00Z',
      minimumSupportedVersion: '4.0.0',
    },
  ];
  const sent: Record<string, unknown>[] = [];
  server.use(
    http.get(api('/api/software-releases'), () => HttpResponse.json(list)),
    http.post(api('/api/software-releases'), async ({ request }) => {
      const body = (await request.json()) as Record<string, unknown>;
      sent.push(body);
      if (publish) return publish(body);
      const stored = {
        id: `r${list.length + 1}`,
        ...body,
        publishedUtc: '2026-03-02T10:00:00Z',
      } as SoftwareRelease;
      list.unshift(stored);
      return HttpResponse.json(stored, { status: 201 });
    }),
  );
  return sent;
}

const toggles = (on: readonly string[]): PolicyToggles =>
  Object.fromEntries(POLICY_TOGGLE_KEYS.map((k) => [k, on.includes(k)])) as PolicyToggles;

function servePolicy(on: readonly string[] | 'fail' = []) {
  server.use(
    http.get(api('/api/monitoring-policies/global'), () =>
      on === 'fail'
        ? HttpResponse.json({ message: 'down' }, { status: 500 })
        : HttpResponse.json({ toggles: toggles(on), version: 2 }),
    ),
  );
}

function serveAll() {
  servePolicy();
  serveReleases();
  return serveSettings();
}

// The machines the picker offers come from the frame's rows.
const MACHINES = [
  workstationRow('vm0', { vm: 'ENG-00', employee: '', vmId: 'VM-00' }),
  workstationRow('vm1', { vm: 'ENG-01', employee: 'Jane Smith', vmId: 'VM-01' }),
];

const card = () => screen.getByRole('region', { name: 'Operational Settings' });
const field = (label: string) => screen.getByLabelText(label);
const saveButton = () => within(card()).getByRole('button', { name: /Save changes|Create override|Saved/ });
const fieldBox = (label: string) => field(label).closest('div[class*="field"]') as HTMLElement;
const chooseMachine = async (user: ReturnType<typeof userEvent.setup>) => {
  await screen.findByRole('option', { name: 'Jane Smith · ENG-01' });
  await user.selectOptions(screen.getByLabelText('Applies to'), 'vm1');
  await screen.findByText(/ENG-01/, { selector: 'strong' });
};

const SLOW = { timeout: 20_000 };

describe('Operational Settings', SLOW, () => {
  it('shows the known settings by group; a change and back leaves Save off; a save sends only the changed key', async () => {
    const user = userEvent.setup();
    const { sent } = serveAll();
    renderInFrame(<SettingsPage />, { estate: { rows: MACHINES } });
    await screen.findByLabelText('Recording Segment (minutes)');
    expect(
      within(card())
        .getAllByRole('heading', { level: 3 })
        .map((h) => h.textContent),
    ).toEqual([
      'Recording',
      'Streaming',
      'Heartbeat',
      'Agent Updates',
      'Administration',
      'Software Approval',
    ]);
    // A key the console has no field for is not shown.
    expect(screen.queryByText(/MaxFrameRate/)).toBeNull();
    expect(field('Media Retention (hours)')).toBeDisabled();
    expect(screen.getByText('Saved · not yet enforced')).toBeVisible();
    expect(
      within(fieldBox('Hold new installs for approval')).getByRole('option', { name: 'Off' }),
    ).toHaveProperty('selected', true);

    const segment = field('Recording Segment (minutes)');
    await user.clear(segment);
    await user.type(segment, '7');
    expect(saveButton()).toBeEnabled();
    await user.clear(segment);
    await user.type(segment, '5');
    expect(saveButton()).toBeDisabled();

    await user.selectOptions(field('Update Channel'), 'Pilot');
    await user.click(saveButton());
    expect(await within(card()).findByRole('button', { name: 'Saved' })).toBeVisible();
    expect(sent).toEqual([{ method: 'PUT', path: '/api/settings', body: { 'Update.Channel': 'Pilot' } }]);
    await waitFor(() => expect(field('Update Channel')).toHaveValue('Pilot'));
    await waitFor(() => expect(saveButton()).toHaveTextContent('Save changes'), { timeout: 4000 });
  });

  it('a machine that follows the organisation offers "Create override"; saving one field makes 1 override', async () => {
    const user = userEvent.setup();
    const { sent } = serveAll();
    renderInFrame(<SettingsPage />, { estate: { rows: MACHINES } });
    await chooseMachine(user);
    expect(screen.getByText('ENG-01 follows the organization default.')).toBeVisible();
    expect(saveButton()).toHaveTextContent('Create override');
    // Organisation-wide keys stay disabled per machine, with the reason; the per-machine-only one opens.
    expect(field('Heartbeat Offline After (seconds)')).toBeDisabled();
    expect(
      within(fieldBox('Heartbeat Offline After (seconds)')).getByText(/Organization-wide only/),
    ).toBeVisible();
    expect(field('Media Retention (hours)')).toBeEnabled();

    await user.type(field('Media Retention (hours)'), '48');
    await user.click(saveButton());
    await screen.findByText('ENG-01 has 1 override.');
    expect(sent).toEqual([
      { method: 'PUT', path: '/api/settings/vm/vm1', body: { 'Media.RetentionHours': '48' } },
    ]);
    const box = fieldBox('Media Retention (hours)');
    expect(within(box).getByText('OVERRIDE')).toBeVisible();
    expect(within(box).getByRole('button', { name: 'Clear · inherit default' })).toBeVisible();
  });

  it('clearing one override keeps the other unsaved edits and resets only the cleared field', async () => {
    const user = userEvent.setup();
    const { sent, own } = serveAll();
    own.set('Update.Channel', 'Pilot');
    own.set('Streaming.DefaultQuality', 'High');
    renderInFrame(<SettingsPage />, { estate: { rows: MACHINES } });
    await chooseMachine(user);
    expect(screen.getByText('ENG-01 has 2 overrides.')).toBeVisible();
    expect(saveButton()).toHaveTextContent('Save changes');

    await user.selectOptions(field('Update Channel'), 'Development');
    await user.clear(field('Recording Segment (minutes)'));
    await user.type(field('Recording Segment (minutes)'), '9');
    await user.click(
      within(fieldBox('Update Channel')).getByRole('button', { name: 'Clear · inherit Production' }),
    );

    await screen.findByText('ENG-01 has 1 override.');
    expect(sent).toEqual([{ method: 'DELETE', path: '/api/settings/vm/vm1/Update.Channel' }]);
    expect(field('Update Channel')).toHaveValue('Production');
    expect(field('Recording Segment (minutes)')).toHaveValue(9);
    expect(field('Default Streaming Quality')).toHaveValue('High');
    await user.click(saveButton());
    await waitFor(() => expect(sent).toHaveLength(2));
    expect(sent[1]).toEqual({
      method: 'PUT',
      path: '/api/settings/vm/vm1',
      body: { 'Recording.SegmentMinutes': '9' },
    });
  });

  it('a refused save shows the service text and keeps the edits', async () => {
    const user = userEvent.setup();
    servePolicy();
    serveReleases();
    serveSettings({ vmPut: 'Recording.SegmentMinutes must be a whole number from 1 to 60.' });
    renderInFrame(<SettingsPage />, { estate: { rows: MACHINES } });
    await chooseMachine(user);
    await user.clear(field('Recording Segment (minutes)'));
    await user.type(field('Recording Segment (minutes)'), '61');
    await user.click(saveButton());
    expect(await within(card()).findByRole('alert')).toHaveTextContent(
      'Recording.SegmentMinutes must be a whole number from 1 to 60.',
    );
    expect(field('Recording Segment (minutes)')).toHaveValue(61);
    expect(saveButton()).toBeEnabled();
  });

  it('a read-only administrator sees every control disabled, no save or publish button, and the note', async () => {
    serveAll();
    renderInFrame(<SettingsPage />, { session: { role: 'ReadOnlyMonitor' } });
    await screen.findByText('Only Super Administrators can change these settings.');
    for (const control of within(card()).getAllByRole('spinbutton')) expect(control).toBeDisabled();
    expect(field('Update Channel')).toBeDisabled();
    expect(within(card()).queryByRole('button')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Publish Release' })).toBeNull();
    expect(await screen.findByText('v4.2.1')).toBeVisible();
  });
});

describe('Software Releases', SLOW, () => {
  const fill = async (user: ReturnType<typeof userEvent.setup>, over: Record<string, string> = {}) => {
    const values: Record<string, string> = {
      VERSION: '4.3.0',
      'HASH (SHA-256 of installer — 64 hex chars, no prefix)': 'A'.repeat(64),
      SIGNATURE: 'MEUCIQ==',
      'DOWNLOAD URL': 'https://releases.orvalis.test/agent/4.3.0/setup.exe',
      ...over,
    };
    for (const [label, value] of Object.entries(values)) {
      const input = screen.getByLabelText(label);
      await user.clear(input);
      if (value) await user.type(input, value);
    }
  };

  it('checks the form before sending, publishes, closes the form and keeps the channel', async () => {
    const user = userEvent.setup();
    serveSettings();
    servePolicy();
    const sent = serveReleases();
    renderInFrame(<SettingsPage />, { estate: { rows: MACHINES } });
    await screen.findByText('v4.2.1');
    expect(screen.getByText(/· min v4\.0\.0/)).toBeVisible();
    await user.click(screen.getByRole('button', { name: 'Publish Release' }));
    await fill(user, { 'DOWNLOAD URL': 'http://releases.orvalis.test/setup.exe' });
    await user.selectOptions(screen.getByLabelText('CHANNEL'), 'Pilot');
    await user.click(screen.getByRole('button', { name: 'Publish' }));
    expect(screen.getByText('The download URL must be an absolute https:// URL.')).toBeVisible();
    expect(sent).toEqual([]);

    await fill(user, { 'SIZE (BYTES, optional)': '' });
    await user.click(screen.getByRole('button', { name: 'Publish' }));
    expect(await screen.findByText('v4.3.0')).toBeVisible();
    expect(sent).toEqual([
      {
        version: '4.3.0',
        channel: 'Pilot',
        hash: 'A'.repeat(64),
        signature: 'MEUCIQ==',
        minimumSupportedVersion: null,
        downloadUrl: 'https://releases.orvalis.test/agent/4.3.0/setup.exe',
        sizeBytes: null,
      },
    ]);
    expect(screen.queryByRole('form', { name: 'Publish a release' })).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Publish Release' }));
    expect(screen.getByLabelText('VERSION')).toHaveValue('');
    expect(screen.getByLabelText('CHANNEL')).toHaveValue('Pilot');
  });

  it('a refused publish shows the service text and keeps what was typed', async () => {
    const user = userEvent.setup();
    serveSettings();
    servePolicy();
    serveReleases(() =>
      HttpResponse.json(
        { message: 'Version 4.3.0 is already published on the Development channel.' },
        { status: 409 },
      ),
    );
    renderInFrame(<SettingsPage />, { estate: { rows: MACHINES } });
    await screen.findByText('v4.2.1');
    await user.click(screen.getByRole('button', { name: 'Publish Release' }));
    await fill(user);
    await user.click(screen.getByRole('button', { name: 'Publish' }));
    expect(
      await screen.findByText('Version 4.3.0 is already published on the Development channel.'),
    ).toBeVisible();
    expect(screen.getByLabelText('VERSION')).toHaveValue('4.3.0');
  });
});

describe('privacy overview', SLOW, () => {
  const compliance = () => screen.getByRole('region', { name: 'Compliance Status' });

  it('follows the global policy: recording on means 2 of 9 enabled and "Review needed"', async () => {
    const user = userEvent.setup();
    serveSettings();
    serveReleases();
    servePolicy(['screenRecording']);
    renderInFrame(<SettingsPage />, { estate: { rows: MACHINES } });
    expect(await screen.findByText('2 of 9 enabled')).toBeVisible();
    expect(within(compliance()).getByText('Review needed')).toBeVisible();
    await user.click(screen.getByRole('button', { name: /^Screen Recording/ }));
    const dialog = await screen.findByRole('dialog', { name: 'Screen Recording' });
    expect(within(dialog).getByText('Enabled')).toBeVisible();
    await user.click(within(dialog).getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('without the global policy only the notice is on, and consent reads "Compliant"', async () => {
    serveSettings();
    serveReleases();
    servePolicy('fail');
    renderInFrame(<SettingsPage />, { estate: { rows: MACHINES } });
    expect(await screen.findByText('1 of 9 enabled')).toBeVisible();
    expect(within(compliance()).getAllByText('Compliant')).toHaveLength(4);
    expect(screen.getByRole('button', { name: /^Webcam Access/ })).toHaveTextContent('Policy locked');
  });

  it('shows the injected retention panel, else the placeholder', async () => {
    serveAll();
    const { unmount } = renderInFrame(<SettingsPage />, { estate: { rows: MACHINES } });
    const storage = screen.getByRole('region', { name: 'Storage & Retention' });
    expect(within(storage).getByText('Not available yet')).toBeVisible();
    unmount();
    serveAll();
    renderInFrame(
      <SettingsCardsContext.Provider value={{ retention: () => <p>retention panel</p> }}>
        <SettingsPage />
      </SettingsCardsContext.Provider>,
    );
    expect(
      within(screen.getByRole('region', { name: 'Storage & Retention' })).getByText('retention panel'),
    ).toBeVisible();
  });
});
