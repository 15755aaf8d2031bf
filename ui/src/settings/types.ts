// The operational settings and software releases, with the service's field names.

/** One operational setting as the service lists it, organisation-wide or for one machine. */
export interface SettingEntry {
  key: string;
  /** Always a string: "true"/"false", "HH:mm", digits, or an option's text. */
  value: string;
  /** Display group chosen by the service. */
  group: string;
  /** Organisation list: the setting can only be set per machine. */
  overrideOnly?: boolean;
  /** Machine list: "Vm" when the machine has its own value; anything else means inherited. */
  source?: string;
  /** Machine list: the organisation value the machine would inherit. */
  globalValue?: string;
  /** Machine list: false for a setting that exists only organisation-wide. */
  overridable?: boolean;
}

/** The body of a save: each changed key with its new value. */
export type SettingChanges = Record<string, string>;

export const RELEASE_CHANNELS = ['Development', 'Pilot', 'Production'] as const;
export type ReleaseChannel = (typeof RELEASE_CHANNELS)[number];

export interface SoftwareRelease {
  id: string;
  version: string;
  channel: string;
  publishedUtc: string;
  minimumSupportedVersion?: string | null;
  hash?: string;
  signature?: string;
  downloadUrl?: string;
  sizeBytes?: number | null;
}

/** What a publish sends. */
export interface NewRelease {
  version: string;
  channel: string;
  hash: string;
  signature: string;
  minimumSupportedVersion: string | null;
  downloadUrl: string;
  sizeBytes: number | null;
}
