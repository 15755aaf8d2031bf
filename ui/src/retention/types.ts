// Data retention records, with the service's field names.

export type RetentionKind = 'recordings' | 'screenshots';

export interface RetentionPolicy {
  enabled: boolean;
  hours: number;
  /** True while the service's default policy applies. */
  isDefault: boolean;
  updatedUtc: string | null;
}

export interface StorageFigures {
  count: number;
  bytes: number;
}

export interface RetentionRun {
  utc: string;
  removed: number;
  bytes: number;
}

export interface RetentionOverview {
  recordings: RetentionPolicy;
  screenshots: RetentionPolicy;
  recordingStorage: StorageFigures;
  screenshotStorage: StorageFigures;
  lastRecordingsRun: RetentionRun | null;
  lastScreenshotsRun: RetentionRun | null;
  sweepIntervalMinutes: number;
  pendingStorageDeletions: number;
  pendingStorageBytes: number;
  failingStorageDeletions: number;
}

/** Sent with a 409 answer to a policy save: what the next cleanup would delete at once. */
export interface DeletionImpact {
  eligibleCount: number;
  eligibleBytes: number;
  bytesEstimated: boolean;
}
