// Records of the recordings and screenshots browsers, with the service's field names.

export interface Recording {
  id: string;
  startedUtc: string;
  durationSeconds: number;
  sizeBytes: number;
  /** "OnDemand" for a recording an administrator asked for; anything else is a regular clip. */
  kind: string;
}

export interface MediaPage<T> {
  items: T[];
  totalCount: number;
  pageSize?: number;
}

export type ScreenshotCategory = 'Productive' | 'Neutral' | 'Unproductive' | 'Unknown';

export interface Screenshot {
  id: string;
  capturedUtc: string;
  screenshotRef: string | null;
  category: ScreenshotCategory | string;
  applicationName: string;
  taskLabel: string;
  windowTitle: string;
  url: string;
}

export interface DayCount {
  /** A local calendar date, year-month-day. */
  date: string;
  count: number;
}

/** What a bulk deletion covers; `ids` absent means everything of the machine (or the window). */
export interface DeletionSelection {
  vmId: string;
  scope: string;
  ids?: string[];
  fromUtc?: string;
  toUtc?: string;
}

export interface DeletionPreview {
  count: number;
  bytes: number;
  asOfUtc: string;
  bytesEstimated?: boolean;
}

export interface BulkDeleteRequest extends DeletionSelection {
  asOfUtc: string;
  expectedCount: number;
}

export interface DeletionOutcome {
  /** "Deleted", "Queued", "SelectionChanged", or another value meaning nothing was left. */
  outcome: string;
  count: number;
  bytes?: number;
  jobId?: string;
  message?: string;
}

export interface DeletionJob {
  id: string;
  /** "Completed", "Failed", or a running state ("Queued", "Running"). */
  status: string;
  processedItems: number;
  totalItems: number;
  bytesFreed: number;
  scopeLabel: string;
  error: string | null;
}
