// The operational settings the service knows: their group, kind, bounds, default and whether a machine
// may carry its own value. Values travel as strings; each kind checks and normalises its own.
import { QUALITY_PRESETS } from '../viewing/presets.ts';
import { RELEASE_CHANNELS } from './releases.ts';

export type SettingKind =
  | { type: 'number'; min: number; max: number }
  | { type: 'time' }
  | { type: 'select'; options: readonly string[] }
  | { type: 'switch' };

export interface SettingDefinition {
  key: string;
  group: string;
  kind: SettingKind;
  /** The organisation value while nobody has set one ("" for a setting that exists only per machine). */
  defaultValue: string;
  /** A machine may carry its own value. */
  overridable: boolean;
  /** Only a machine may carry a value; the organisation-wide one is fixed elsewhere. */
  overrideOnly?: boolean;
}

const number = (min: number, max: number): SettingKind => ({ type: 'number', min, max });

export const SETTINGS: readonly SettingDefinition[] = [
  {
    key: 'Capture.ScreenshotIntervalSeconds',
    group: 'Capture',
    kind: number(1, 3600),
    defaultValue: '60',
    overridable: true,
  },
  {
    key: 'Recording.SegmentMinutes',
    group: 'Recording',
    kind: number(1, 60),
    defaultValue: '5',
    overridable: true,
  },
  {
    key: 'Recording.PauseMinutes',
    group: 'Recording',
    kind: number(0, 1440),
    defaultValue: '0',
    overridable: true,
  },
  {
    key: 'Recording.BlackoutStart',
    group: 'Recording',
    kind: { type: 'time' },
    defaultValue: '22:00',
    overridable: true,
  },
  {
    key: 'Recording.BlackoutEnd',
    group: 'Recording',
    kind: { type: 'time' },
    defaultValue: '06:00',
    overridable: true,
  },
  {
    key: 'Media.RetentionHours',
    group: 'Recording',
    kind: number(1, 87_600),
    defaultValue: '',
    overridable: true,
    // The fleet value is the data-retention policy; this key only narrows it for one machine.
    overrideOnly: true,
  },
  {
    key: 'Streaming.DefaultQuality',
    group: 'Streaming',
    kind: { type: 'select', options: QUALITY_PRESETS },
    defaultValue: 'Balanced',
    overridable: true,
  },
  {
    key: 'Streaming.MaxFrameRate',
    group: 'Streaming',
    kind: number(1, 60),
    defaultValue: '30',
    overridable: true,
  },
  {
    key: 'Heartbeat.DegradedSeconds',
    group: 'Heartbeat',
    kind: number(5, 3600),
    defaultValue: '30',
    overridable: false,
  },
  {
    key: 'Heartbeat.OfflineSeconds',
    group: 'Heartbeat',
    kind: number(10, 86_400),
    defaultValue: '120',
    overridable: false,
  },
  {
    key: 'Notification.CornerPlacement',
    group: 'Employee Experience',
    kind: { type: 'select', options: ['TopLeft', 'TopRight', 'BottomLeft', 'BottomRight'] },
    defaultValue: 'BottomRight',
    overridable: true,
  },
  {
    key: 'Update.Channel',
    group: 'Agent Updates',
    kind: { type: 'select', options: RELEASE_CHANNELS },
    defaultValue: 'Production',
    overridable: true,
  },
  {
    key: 'Session.TimeoutMinutes',
    group: 'Administration',
    kind: number(5, 1440),
    defaultValue: '60',
    overridable: false,
  },
  {
    key: 'Audit.RetentionDays',
    group: 'Administration',
    kind: number(1, 3650),
    defaultValue: '365',
    overridable: false,
  },
  {
    key: 'Security.SoftwareApproval',
    group: 'Software Approval',
    kind: { type: 'switch' },
    defaultValue: 'false',
    overridable: true,
  },
  {
    key: 'Security.SoftwareApprovalTimeoutMinutes',
    group: 'Software Approval',
    kind: number(1, 1440),
    defaultValue: '30',
    overridable: true,
  },
  {
    key: 'Security.SoftwareInventory',
    group: 'Software Approval',
    kind: { type: 'switch' },
    defaultValue: 'true',
    overridable: true,
  },
];

const BY_KEY = new Map(SETTINGS.map((d) => [d.key, d]));

export function settingDefinition(key: string): SettingDefinition | undefined {
  return BY_KEY.get(key);
}

/** The stored form of a value, or the reason it is refused (a sentence that names the key). */
export function normaliseValue(
  def: SettingDefinition,
  value: unknown,
): { value: string } | { error: string } {
  const { key, kind } = def;
  if (typeof value !== 'string') return { error: `${key} must be sent as a text value.` };
  const text = value.trim();
  switch (kind.type) {
    case 'number': {
      const n = /^\d{1,9}$/.test(text) ? Number(text) : NaN;
      if (!Number.isInteger(n) || n < kind.min || n > kind.max)
        return { error: `${key} must be a whole number from ${kind.min} to ${kind.max}.` };
      return { value: String(n) };
    }
    case 'time':
      if (!/^([01]\d|2[0-3]):[0-5]\d$/.test(text))
        return { error: `${key} must be a time of day as HH:mm (00:00 to 23:59).` };
      return { value: text };
    case 'select':
      if (!kind.options.includes(text)) return { error: `${key} must be one of ${kind.options.join(', ')}.` };
      return { value: text };
    case 'switch':
      if (text !== 'true' && text !== 'false') return { error: `${key} must be "true" or "false".` };
      return { value: text };
  }
}
