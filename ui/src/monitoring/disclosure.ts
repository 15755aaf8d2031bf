// The capability disclosure: what each monitored capability does, how it is gated, and whether the
// global monitoring policy has it on. The Settings page lists these rows and opens the detail dialog.
import type { MonitoringPolicy, PolicyToggleKey } from './types';

export interface DisclosureRow {
  key: string;
  label: string;
  /** Fixed by how the product is built; no row can be switched from the settings list. */
  locked: boolean;
  defaultEnabled: boolean;
  /** The global policy switch that decides the row, when one does. */
  toggle: PolicyToggleKey | null;
  description: string;
  details: readonly (readonly [label: string, value: string])[];
  compliance: string;
}

export const DISCLOSURE_ROWS: readonly DisclosureRow[] = [
  {
    key: 'employeeNotice',
    label: 'Employee Monitoring Notice',
    locked: true,
    defaultEnabled: true,
    toggle: null,
    description:
      "The agent shows a one-time notice when it starts on the employee's desktop, and keeps a tray icon visible for the whole session that changes appearance whenever an administrator is actively viewing the screen. There is no click-through acknowledgement, and the notice is not recorded.",
    details: [
      ['Notice at agent start', 'Yes — tray balloon'],
      ['Ongoing indicator', 'Tray icon, changes while viewed'],
      ['Acknowledgement', 'Not implemented'],
      ['Notice audit-logged', 'No'],
    ],
    compliance:
      "Meets spec 5.5 (visible notice and ongoing indicator). Does NOT meet spec 14's written employee acknowledgement — that has to be obtained outside this product, and this page previously implied otherwise.",
  },
  {
    key: 'screenRecording',
    label: 'Screen Recording',
    locked: true,
    defaultEnabled: false,
    toggle: 'screenRecording',
    description:
      "Available, governed by the owner's monitoring policy. When the Screen Recording policy is on, the agent records the viewed screen in fixed-length segments and uploads them to the server, where authorized administrators can play them back for later review. Video only — audio is never recorded. Segments are stored on the server (not on the employee's machine) and swept on a retention schedule; deletion is restricted to administrators with the Delete recordings permission. The on-machine notice states that sessions may be recorded.",
    details: [
      ['Status', 'Available — owner policy controlled'],
      ['What is recorded', 'Screen video only (no audio)'],
      ['Stored', 'On the server, retention-swept'],
      [
        'Playback / delete',
        'Authorized admins; delete by administrators with the Delete recordings permission',
      ],
    ],
    compliance:
      "Disclosed: recording runs only while the owner's Screen Recording policy is enabled, and the employee's on-machine notice states that sessions may be recorded.",
  },
  {
    key: 'audioRecording',
    label: 'Audio (Listen & Talk)',
    locked: true,
    defaultEnabled: false,
    toggle: 'audio',
    description:
      "Consent-gated, two-way. During a live session an authorized administrator can listen to this machine's audio AND speak to it (play audio through its speakers) — but only when the owner's monitoring policy enables it AND the employee has granted their own consent from the employee portal, which they can withdraw at any time. 'Listen' captures the machine's own audio output (loopback) only — the machine's microphone is never opened. Audio is never written to disk. The administrator's microphone is opened only on the dashboard, and only while they are actively talking (push-to-talk): it is acquired when they press Talk and released the moment they stop, so it is never held open across a session they are not speaking into.",
    details: [
      ['Listen & talk', 'Owner policy AND employee consent'],
      ['What is captured', 'Machine audio output (loopback) — never its microphone'],
      ['Recording to disk', 'Not implemented'],
      ['Employee can withdraw', 'Yes — takes effect within one agent poll'],
      ['Enforced at', 'Server signaling boundary'],
    ],
    compliance:
      "Disclosed and consent-gated: two-way audio runs only with the employee's revocable consent. The monitored machine's microphone is never opened, and audio recording to disk remains excluded.",
  },
  {
    key: 'remoteControl',
    label: 'Remote Control',
    locked: true,
    defaultEnabled: false,
    toggle: 'remoteControl',
    description:
      "Consent-gated. During a live session an authorized administrator can move this machine's mouse and use its keyboard — but only when the owner's monitoring policy enables it AND the employee has granted their own consent from the employee portal, which they can withdraw at any time. Clipboard access, file transfer and command execution remain excluded; only mouse and keyboard input are carried.",
    details: [
      ['Input', 'Owner policy AND employee consent'],
      ['Scope', 'Mouse and keyboard only'],
      ['Clipboard / file transfer / shell', 'Not present'],
      ['Employee can withdraw', 'Yes — stops on the next input message'],
    ],
    compliance:
      "Disclosed and consent-gated: remote input runs only with the employee's revocable consent, enforced at the server. Clipboard, file transfer and command-and-control remain excluded.",
  },
  {
    key: 'twoWayChat',
    label: 'Two-Way Text Chat',
    locked: true,
    defaultEnabled: false,
    toggle: 'twoWayChat',
    description:
      "Available, governed by the owner's monitoring policy. When Two-Way Text Chat is on, an authorized administrator watching a live session can type messages to the employee, who sees a chat window on their own machine and can type back. Text only — no microphone or camera is involved and nothing is captured from the machine; the employee is the sole author of anything they send. Messages are relayed over the signaling channel and their content is not stored — only the fact that the channel was used in a session is audited. Owner-gated, not consent-gated: unlike audio and remote control it captures nothing off the machine, so it carries no separate per-employee consent. The on-machine notice states that an administrator may open a chat window.",
    details: [
      ['Status', 'Available — owner policy controlled'],
      ['What is used', 'Text only — no microphone or camera'],
      ['Direction', 'Two-way: operator types, employee replies'],
      ['Message content stored', 'No — only that chat was used is audited'],
    ],
    compliance:
      "Disclosed: two-way text chat runs only while the owner's Two-Way Text Chat policy is enabled, and the employee's on-machine notice states an administrator may open a chat window. No microphone is used and message content is not stored.",
  },
  {
    key: 'microphone',
    label: 'Microphone Voice Call',
    locked: true,
    defaultEnabled: false,
    toggle: 'microphone',
    description:
      "The only capability that opens the monitored machine's MICROPHONE, so it is the most heavily fenced in the product and is OFF by default. It runs only when ALL of these hold: the owner's Microphone policy is on, the employee has granted their own microphone consent (separate from the loopback audio consent, and withdrawable at any time), AND the deployment has recorded legal sign-off in server configuration. Even then the microphone opens only inside a call the employee has actively joined, with a visible live-microphone indicator and their own mute / hang-up — never silently. No audio is written to disk. The legal-sign-off gate exists because recording a person's voice can require all-party consent and is treated as sensitive personal data in many places; until it is recorded, the microphone cannot be opened by policy and consent toggles alone.",
    details: [
      ['What it opens', "The machine's microphone — only inside a joined call"],
      ['Gates (all required)', 'Owner policy AND employee consent AND recorded legal sign-off'],
      ['Employee controls', 'Joins the call, sees a live-mic indicator, can mute / hang up'],
      ['Recording to disk', 'Never'],
      ['Default', 'Off — legal sign-off not recorded'],
    ],
    compliance:
      "Disclosed and multiply-gated. The microphone cannot open until legal sign-off is recorded for the deployment, and then only with the owner's policy, the employee's revocable consent, and the employee actively joining a call. Voice recording to disk remains excluded.",
  },
  {
    key: 'webcamAccess',
    label: 'Webcam Access',
    locked: true,
    defaultEnabled: false,
    toggle: null,
    description:
      'Not implemented. The agent captures the desktop only and never enumerates or opens a camera device.',
    details: [
      ['Status', 'Not implemented'],
      ['Present in agent', 'No'],
      ['Present in protocol', 'No'],
      ['Excluded by', 'Specification 24'],
    ],
    compliance: 'Excluded by specification 24 (webcam or microphone access).',
  },
  {
    key: 'personalDevice',
    label: 'Personal Device Monitoring',
    locked: true,
    defaultEnabled: false,
    toggle: null,
    description:
      'Not supported. The agent is installed on company-provided virtual machines as part of their build; there is no enrollment path for employee-owned hardware.',
    details: [
      ['Status', 'Not supported'],
      ['Scope', 'Company-provided VMs only'],
      ['BYOD enrollment path', 'None'],
      ['Enforcement', 'Deployment model'],
    ],
    compliance: 'Monitoring is limited to company-provided VMs by how the agent is deployed.',
  },
  {
    key: 'clipboardMonitoring',
    label: 'Clipboard Monitoring',
    locked: true,
    defaultEnabled: false,
    toggle: null,
    description:
      'Not implemented. Monitoring is view-only: the agent captures screen pixels and sends nothing else. Clipboard contents are never read, stored, or transmitted.',
    details: [
      ['Status', 'Not implemented'],
      ['Data captured', 'Screen pixels only'],
      ['Present in agent', 'No'],
      ['Excluded by', 'Specification 24'],
    ],
    compliance: 'Excluded by specification 24, alongside file transfer and command-and-control.',
  },
];

/** The row's state: its switch in the loaded global policy, else its default (also while none loaded). */
export function disclosureEnabled(row: DisclosureRow, global: MonitoringPolicy | null): boolean {
  if (row.toggle === null || global === null) return row.defaultEnabled;
  const value = global.toggles[row.toggle];
  return typeof value === 'boolean' ? value : row.defaultEnabled;
}

/** The status tag of the detail dialog. */
export function disclosureStatus(row: DisclosureRow, enabled: boolean): string {
  if (enabled) return row.key === 'employeeNotice' ? 'Enabled and Required' : 'Enabled';
  return row.locked ? 'Disabled' : 'Disabled by Default';
}

/** The line under a row of the settings list. */
export function disclosureSource(row: DisclosureRow): string {
  if (row.toggle !== null) return 'Set on the Policies page';
  return row.locked ? 'Policy locked' : 'Configurable';
}
