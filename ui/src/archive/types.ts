// The media archive sync's records, with the service's field names.

export type MediaKind = 'Recording' | 'Screenshot';

/** A recording or screenshot waiting on the service until some computer has saved it. */
export interface PendingMediaItem {
  kind: MediaKind;
  /** The service's identifier of the file; for screenshots a "/"-separated storage key. */
  key: string;
  virtualMachineId: string;
  employeeName: string;
  vmName: string;
  capturedUtc: string;
  /** May be empty. */
  fileExtension: string;
  sizeBytes: number | null;
  /** SHA-256 of the stored file (hexadecimal), when the service lists it. */
  sha256?: string | null;
  /** A service path to GET the bytes from. */
  downloadPath: string;
}

export interface PendingPage {
  items: PendingMediaItem[];
  /** Empty when there are no more. */
  nextCursor: string;
}

export interface SaveStatus {
  pendingRecordings: number;
  pendingRecordingBytes: number;
  pendingScreenshotFiles: number;
  oldestPendingUtc: string | null;
  intakePaused: boolean;
  serverFreeBytes: number;
  serverTotalBytes: number;
  lastSavedUtc: string | null;
  lastSavedDevice: string | null;
}

export interface Receipt {
  kind: MediaKind;
  key: string;
  /** The size the host reported for the saved file. */
  sizeBytes: number;
  /** The digest the host computed of the saved file, as read back from disk: the proof of the bytes. */
  sha256: string;
}

export interface ReceiptAnswer {
  rejected: string[];
}

export interface ClearMachineResult {
  recordingsCleared: number;
  screenshotsCleared: number;
  recordingBytes: number;
  screenshotBytes: number;
  recordingsNotSaved: number;
  screenshotFilesNotSaved: number;
}

/** What the engine shows: every change notifies all subscribers. */
export interface ArchiveSyncState {
  folder: string | null;
  running: boolean;
  lastPassUtc: string | null;
  savedThisSession: number;
  savedBytesThisSession: number;
  lastError: string | null;
  server: SaveStatus | null;
  /** Files skipped by the last pass because they could not be saved (0 when all went through). */
  failedLastPass: number;
}
