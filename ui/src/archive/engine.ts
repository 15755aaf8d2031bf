// The media archive sync: saves what the service lists as waiting into the desktop app's folder and
// reports receipts, so the service may free the files. One engine per UI instance (`archiveSync`),
// started at sign-in in the desktop app and stopped at sign-out.
//
//   const off = archiveSync.subscribe((state) => render(state));
//   await archiveSync.runPass();                  // "Save now"
//   const outcome = await archiveSync.saveAndClear(vmId);
//
// Passes never overlap: a pass asked for while another runs waits for it, then runs in full. Files
// are handled one after another (download, write, next). Three things go further than a plain
// stop-at-first-failure pass: an item that fails is skipped for this pass so it cannot hold back the
// items behind it (the backoff then applies only when nothing at all could be saved); receipts already
// collected are sent before a failing pass ends; and names follow the host's segment rules (layout.ts).
//
// Nothing is receipted unless the file on disk is proven to be the service's: every write names the
// digest the service listed (or, when it listed none, the digest of what was downloaded), the host
// refuses bytes that do not match it and never replaces a different file, and the receipt carries the
// digest the host read back, which the service compares with what it stores.

import * as api from './api';
import { isSha256, sha256Hex } from './digest';
import { archivePathOf } from './layout';
import * as host from '../host/commands';
import type {
  ArchiveSyncState,
  ClearMachineResult,
  MediaKind,
  PendingMediaItem,
  PendingPage,
  Receipt,
  SaveStatus,
} from './types';

export const BASE_INTERVAL_MS = 60_000;
export const MAX_BACKOFF_MS = 600_000;
export const RECEIPT_BATCH = 25;
export const PAGE_LIMIT = 100;

export const NO_FOLDER = 'Choose a folder to save to first.';
const WRITE_PREFIX = 'Could not save a file to this computer: ';
/** The host's refusal of bytes that do not match the digest they were sent with. */
export const HOST_DIGEST_REFUSAL = "the file's content does not match its digest";

/** What the engine asks of the service. */
export interface SyncService {
  listPending(kind: MediaKind, limit: number, cursor: string | null): Promise<PendingPage>;
  download(downloadPath: string): Promise<Blob>;
  sendReceipts(deviceName: string, items: readonly Receipt[]): Promise<{ rejected: string[] }>;
  loadStatus(): Promise<SaveStatus>;
  clearMachine(vmId: string, asOfUtc: string): Promise<ClearMachineResult>;
}

/** What the engine asks of the desktop host. */
export interface SyncHost {
  getFolder(): Promise<string | null>;
  chooseFolder(): Promise<string | null>;
  deviceName(): Promise<string>;
  /** With `sha256`, refuses other bytes and never replaces a different file (see host/commands). */
  writeFile(archivePath: string, bytes: Blob, sha256: string): Promise<WrittenFile>;
}

export interface WrittenFile {
  size: number;
  sha256: string;
  path: string;
}

export interface SyncTimers {
  now(): Date;
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface SaveAndClearResult extends ClearMachineResult {
  saved: number;
}

const serviceDefaults: SyncService = {
  listPending: api.listPendingMedia,
  download: api.downloadMedia,
  sendReceipts: api.sendReceipts,
  loadStatus: api.loadSaveStatus,
  clearMachine: api.clearMachineMedia,
};

const hostDefaults: SyncHost = {
  getFolder: host.archiveGetFolder,
  chooseFolder: host.archiveChooseFolder,
  deviceName: host.deviceName,
  writeFile: (path, bytes, sha256) => host.archiveWriteFile(path, bytes, sha256),
};

const timerDefaults: SyncTimers = {
  now: () => new Date(),
  setTimeout: (run, ms) => window.setTimeout(run, ms),
  clearTimeout: (handle) => window.clearTimeout(handle as number),
};

const messageOf = (e: unknown): string => (e instanceof Error ? e.message : String(e));

const mismatchText = (archivePath: string): string =>
  `${archivePath} was not saved: what the server sent does not match its listed digest; it will be retried.`;

/** Per pass: what it saved, what it had to skip, and the receipts not yet sent. */
interface PassTally {
  saved: number;
  failed: number;
  firstReason: string | null;
  receipts: Receipt[];
}

export class ArchiveSync {
  private state: ArchiveSyncState = {
    folder: null,
    running: false,
    lastPassUtc: null,
    savedThisSession: 0,
    savedBytesThisSession: 0,
    lastError: null,
    server: null,
    failedLastPass: 0,
  };
  private readonly listeners = new Set<(state: ArchiveSyncState) => void>();
  private started = false;
  private timer: unknown = null;
  private backoff = BASE_INTERVAL_MS;
  /** The end of the last pass asked for; each new pass waits for it. */
  private queue: Promise<void> = Promise.resolve();
  private device: string | null = null;

  constructor(
    private readonly service: SyncService = serviceDefaults,
    private readonly host: SyncHost = hostDefaults,
    private readonly timers: SyncTimers = timerDefaults,
  ) {}

  getState(): ArchiveSyncState {
    return this.state;
  }

  /** The delay before the next timed pass (for tests and the panel's wording). */
  get currentBackoffMs(): number {
    return this.backoff;
  }

  get isStarted(): boolean {
    return this.started;
  }

  subscribe(listener: (state: ArchiveSyncState) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private update(patch: Partial<ArchiveSyncState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of [...this.listeners]) listener(this.state);
  }

  async start(): Promise<void> {
    if (this.started) return;
    this.started = true;
    try {
      this.update({ folder: await this.host.getFolder() });
      this.device = await this.host.deviceName();
    } catch (e) {
      this.update({ lastError: messageOf(e) });
    }
    this.schedule(0);
  }

  stop(): void {
    this.started = false;
    if (this.timer !== null) this.timers.clearTimeout(this.timer);
    this.timer = null;
  }

  private schedule(delayMs: number): void {
    if (!this.started) return;
    if (this.timer !== null) this.timers.clearTimeout(this.timer);
    this.timer = this.timers.setTimeout(() => {
      this.timer = null;
      // A timed pass's failure is in the state already.
      this.runPass().catch(() => undefined);
    }, delayMs);
  }

  async chooseFolder(): Promise<string | null> {
    const folder = await this.host.chooseFolder();
    if (folder !== null) {
      this.update({ folder, lastError: null });
      this.schedule(0);
    }
    return folder;
  }

  async refreshServerStatus(): Promise<void> {
    try {
      this.update({ server: await this.service.loadStatus() });
    } catch {
      // The panel keeps the last status it had.
    }
  }

  /** One pass over everything waiting (or one machine's items); the number of files saved. */
  runPass(vmId: string | null = null): Promise<number> {
    const before = this.queue;
    let release!: () => void;
    this.queue = new Promise<void>((resolve) => (release = resolve));
    return before.then(() => this.pass(vmId)).finally(release);
  }

  private async pass(vmId: string | null): Promise<number> {
    if (this.state.folder === null) {
      await this.refreshServerStatus();
      if (vmId === null) this.schedule(this.backoff);
      return 0;
    }
    this.update({ running: true });
    const tally: PassTally = { saved: 0, failed: 0, firstReason: null, receipts: [] };
    let failure: Error | null = null;
    try {
      for (const kind of ['Recording', 'Screenshot'] as const) await this.saveKind(kind, vmId, tally);
    } catch (e) {
      failure = e instanceof Error ? e : new Error(String(e));
      // Files written so far must still be receipted, or the service would never free them.
      await this.flush(tally).catch(() => undefined);
    }
    if (failure === null && tally.failed > 0 && tally.saved === 0) {
      failure = new Error(this.skippedText(tally));
    }
    if (failure !== null && tally.saved === 0) {
      this.backoff = Math.min(MAX_BACKOFF_MS, this.backoff * 2);
    } else {
      this.backoff = BASE_INTERVAL_MS;
    }
    const lastError = failure ? failure.message : tally.failed > 0 ? this.skippedText(tally) : null;
    this.update({
      running: false,
      lastPassUtc: this.timers.now().toISOString(),
      lastError,
      failedLastPass: tally.failed,
    });
    await this.refreshServerStatus();
    if (vmId === null) this.schedule(this.backoff);
    if (failure) throw failure;
    return tally.saved;
  }

  private skippedText(tally: PassTally): string {
    const files = tally.failed === 1 ? '1 file' : `${tally.failed} files`;
    return `${files} could not be saved: ${tally.firstReason ?? 'unknown reason'}`;
  }

  private async saveKind(kind: MediaKind, vmId: string | null, tally: PassTally): Promise<void> {
    let cursor: string | null = null;
    do {
      const page: PendingPage = await this.service.listPending(kind, PAGE_LIMIT, cursor);
      for (const item of page.items) {
        if (vmId !== null && item.virtualMachineId !== vmId) continue;
        try {
          tally.receipts.push(await this.saveItem(kind, item));
        } catch (e) {
          // This item waits for the next pass; the ones behind it go on.
          tally.failed += 1;
          tally.firstReason ??= messageOf(e);
          continue;
        }
        tally.saved += 1;
        if (tally.receipts.length >= RECEIPT_BATCH) await this.flush(tally);
      }
      cursor = page.nextCursor || null;
    } while (cursor);
    await this.flush(tally);
  }

  private async saveItem(kind: MediaKind, item: PendingMediaItem): Promise<Receipt> {
    const bytes = await this.service.download(item.downloadPath);
    if (item.sizeBytes !== null && bytes.size !== item.sizeBytes) {
      throw new Error(
        `A ${kind.toLowerCase()} downloaded incompletely (${bytes.size} of ${item.sizeBytes} bytes); it will be retried.`,
      );
    }
    const archivePath = archivePathOf(item);
    const listed = isSha256(item.sha256) ? item.sha256.toLowerCase() : null;
    // Without a listed digest the download's own digest still keeps the host from replacing another
    // file; the service then judges the receipt's digest against what it stores.
    const expected = listed ?? (await sha256Hex(bytes));
    let written: WrittenFile;
    try {
      written = await this.host.writeFile(archivePath, bytes, expected);
    } catch (e) {
      const message = messageOf(e);
      if (message === HOST_DIGEST_REFUSAL) throw new Error(mismatchText(archivePath));
      throw new Error(`${WRITE_PREFIX}${message}`);
    }
    if (written.size !== bytes.size || written.sha256.toLowerCase() !== expected) {
      throw new Error('A saved file does not match what was downloaded; it will be retried.');
    }
    this.update({
      savedThisSession: this.state.savedThisSession + 1,
      savedBytesThisSession: this.state.savedBytesThisSession + written.size,
    });
    return { kind, key: item.key, sizeBytes: written.size, sha256: written.sha256.toLowerCase() };
  }

  /** Sends the collected receipts; refused ones count as files not saved, with the service's reason. */
  private async flush(tally: PassTally): Promise<void> {
    if (tally.receipts.length === 0) return;
    const batch = tally.receipts;
    const answer = await this.service.sendReceipts(this.device ?? 'this computer', batch);
    tally.receipts = [];
    const rejected = answer.rejected ?? [];
    if (rejected.length > 0) {
      tally.saved -= rejected.length;
      tally.failed += rejected.length;
      tally.firstReason ??= `The server refused ${rejected.length} saved file(s): ${rejected[0]}`;
    }
  }

  /** Saves everything of one machine now, then has the service remove what was saved. */
  async saveAndClear(vmId: string): Promise<SaveAndClearResult> {
    if (this.state.folder === null) throw new Error(NO_FOLDER);
    const asOfUtc = this.timers.now().toISOString();
    const saved = await this.runPass(vmId);
    const result = await this.service.clearMachine(vmId, asOfUtc);
    await this.refreshServerStatus();
    return { ...result, saved };
  }
}

/** The UI instance's engine. */
export const archiveSync = new ArchiveSync();
