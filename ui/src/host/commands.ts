// One typed function per native command of the desktop host.
//
//   const on = await autostartSet(true);          // the state read back, show this one
//   const folder = await archiveChooseFolder();   // null when the picker was cancelled
//   const { size, sha256 } = await archiveWriteFile('Ada/2024-05-01/Recordings/x.mp4', blob);
//
// Each rejects with the host's error text (or DESKTOP_REQUIRED outside the desktop app).

import { invoke } from './bridge';

export interface ArchiveWriteResult {
  size: number;
  sha256: string;
  path: string;
}

export function autostartGet(): Promise<boolean> {
  return invoke<boolean>('autostart_get');
}

export function autostartSet(enabled: boolean): Promise<boolean> {
  return invoke<boolean>('autostart_set', { enabled });
}

export function deviceName(): Promise<string> {
  return invoke<string>('device_name');
}

export function archiveGetFolder(): Promise<string | null> {
  return invoke<string | null>('archive_get_folder');
}

export function archiveSetFolder(folder: string): Promise<string> {
  return invoke<string>('archive_set_folder', { folder });
}

export function archiveChooseFolder(): Promise<string | null> {
  return invoke<string | null>('archive_choose_folder');
}

export async function archiveClearFolder(): Promise<void> {
  await invoke<null>('archive_clear_folder');
}

/** Free bytes on the archive folder's volume. */
export function archiveFreeSpace(): Promise<number> {
  return invoke<number>('archive_free_space');
}

/**
 * Writes raw bytes to `archivePath` ("/"-separated segments inside the archive folder); the
 * path travels percent-encoded as a URI component in `x-archive-path`. With `sha256` the host
 * refuses bytes that do not match it and never replaces a different file: the same content
 * already there answers as saved, other content makes it save under the next free numbered name
 * (the result's `path` says which).
 */
export function archiveWriteFile(
  archivePath: string,
  bytes: Blob | Uint8Array | ArrayBuffer,
  sha256?: string,
): Promise<ArchiveWriteResult> {
  const headers: Record<string, string> = { 'x-archive-path': encodeURIComponent(archivePath) };
  if (sha256 !== undefined) headers['x-archive-sha256'] = sha256;
  return invoke<ArchiveWriteResult>('archive_write_file', bytes, { headers });
}
