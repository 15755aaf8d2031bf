import { afterEach, describe, expect, it, vi } from 'vitest';
import { DESKTOP_REQUIRED, isDesktop, type OrvalisHost } from './bridge';
import {
  archiveChooseFolder,
  archiveSetFolder,
  archiveWriteFile,
  autostartSet,
  deviceName,
} from './commands';

function installHost(impl: OrvalisHost['invoke']): ReturnType<typeof vi.fn> {
  const invoke = vi.fn(impl);
  window.orvalisHost = { invoke };
  return invoke;
}

afterEach(() => {
  delete window.orvalisHost;
});

describe('host bridge', () => {
  it('is desktop mode only when the host injected its bridge', () => {
    expect(isDesktop()).toBe(false);
    installHost(async () => null);
    expect(isDesktop()).toBe(true);
  });

  it('fails every command outside the desktop app', async () => {
    await expect(deviceName()).rejects.toThrow(DESKTOP_REQUIRED);
  });

  it('passes named arguments and returns the host’s result', async () => {
    const invoke = installHost(async (command) => (command === 'autostart_set' ? false : 'D:/x'));
    expect(await autostartSet(true)).toBe(false);
    expect(await archiveSetFolder('D:/x')).toBe('D:/x');
    expect(invoke.mock.calls.map((c) => [c[0], c[1]])).toEqual([
      ['autostart_set', { enabled: true }],
      ['archive_set_folder', { folder: 'D:/x' }],
    ]);
  });

  it('sends raw bytes with the archive path encoded as a URI component', async () => {
    const result = { size: 3, sha256: 'ab', path: 'Zoë Ng/2024-05-01/Recordings/a b.mp4' };
    const invoke = installHost(async () => result);
    const bytes = new Uint8Array([1, 2, 3]);
    expect(await archiveWriteFile(result.path, bytes)).toEqual(result);
    expect(invoke).toHaveBeenCalledWith('archive_write_file', bytes, {
      headers: { 'x-archive-path': 'Zo%C3%AB%20Ng%2F2024-05-01%2FRecordings%2Fa%20b.mp4' },
    });
    const digest = 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855';
    await archiveWriteFile('a.mp4', bytes, digest);
    expect(invoke).toHaveBeenLastCalledWith('archive_write_file', bytes, {
      headers: { 'x-archive-path': 'a.mp4', 'x-archive-sha256': digest },
    });
  });

  it.each([
    ['the host’s text', 'no archive folder is set', 'no archive folder is set'],
    ['a named text for an empty one', '', 'the desktop app could not run archive_choose_folder'],
    ['an Error’s message', new Error('picker failed'), 'picker failed'],
  ])('rejects with %s', async (_label, reason, message) => {
    installHost(() => Promise.reject(reason));
    await expect(archiveChooseFolder()).rejects.toThrow(new Error(message));
  });
});
