// The sync engine against a service that may lie about its bytes and a host folder that behaves as the
// desktop host's does (digest check, never replacing a different file).
import { Blob as NodeBlob } from 'node:buffer';
import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { ArchiveSync, type SyncHost, type SyncService, type SyncTimers } from './engine';
import { archivePathOf } from './layout';
import type { MediaKind, PendingMediaItem, Receipt } from './types';

const sha = (text: string): string => createHash('sha256').update(text).digest('hex');
const DIGEST_REFUSED = "the file's content does not match its digest";

interface Listed {
  key: string;
  kind?: MediaKind;
  capturedUtc?: string;
  /** What the service says it stores. */
  stored: string;
  /** What it actually sends (defaults to what it stores). */
  served?: string;
  sizeListed?: boolean;
  digestListed?: boolean;
}

function item(l: Listed): PendingMediaItem {
  return {
    kind: l.kind ?? 'Recording',
    key: l.key,
    virtualMachineId: 'vm-1',
    employeeName: 'Zer Ere',
    vmName: 'VM 7',
    capturedUtc: l.capturedUtc ?? '2024-05-01T09:30:05Z',
    fileExtension: '',
    sizeBytes: l.sizeListed === false ? null : l.stored.length,
    sha256: l.digestListed === false ? null : sha(l.stored),
    downloadPath: `/files/${l.key}`,
  };
}

/** A service listing `listed`; receipts are kept, and each accepted one leaves the list. */
function fakeService(listed: Listed[]): SyncService & { receipts: Receipt[][] } {
  const receipts: Receipt[][] = [];
  const saved = new Set<string>();
  return {
    receipts,
    listPending: async (kind) => ({
      items: listed.filter((l) => (l.kind ?? 'Recording') === kind && !saved.has(l.key)).map(item),
      nextCursor: '',
    }),
    download: async (path) => {
      const l = listed.find((x) => `/files/${x.key}` === path)!;
      // Node's Blob: jsdom's cannot be read back as text.
      return new NodeBlob([l.served ?? l.stored]) as unknown as Blob;
    },
    sendReceipts: async (_device, items) => {
      receipts.push([...items]);
      const rejected: string[] = [];
      for (const r of items) {
        const l = listed.find((x) => x.key === r.key)!;
        if (r.sha256 === sha(l.stored)) saved.add(r.key);
        else rejected.push(`${r.key}: digest differs`);
      }
      return { rejected };
    },
    loadStatus: async () => {
      throw new Error('not needed');
    },
    clearMachine: async () => {
      throw new Error('not needed');
    },
  };
}

/** The host's folder in memory, keeping the host's rules for a write that names its digest. */
class MemoryFolder implements SyncHost {
  files = new Map<string, string>();
  /** Paths whose bytes reach the disk changed (a failing device). */
  corrupt = new Set<string>();
  getFolder = async (): Promise<string> => '/archive';
  chooseFolder = async (): Promise<string> => '/archive';
  deviceName = async (): Promise<string> => 'DESK-1';
  writeFile = async (
    path: string,
    bytes: Blob,
    digest?: string,
  ): Promise<{ size: number; sha256: string; path: string }> => {
    const text = await bytes.text();
    if (digest !== undefined && sha(text) !== digest) throw new Error(DIGEST_REFUSED);
    let target = path;
    for (let n = 2; digest !== undefined && this.files.has(target); n++) {
      if (sha(this.files.get(target)!) === digest) break;
      target = path.replace(/(\.[^./]*)?$/, `_${n}$1`);
    }
    const onDisk = this.corrupt.has(target) ? `${text}!` : text;
    this.files.set(target, onDisk);
    return { size: text.length, sha256: sha(onDisk), path: target };
  };
}

const timers: SyncTimers = {
  now: () => new Date('2024-05-02T00:00:00Z'),
  setTimeout: () => 0,
  clearTimeout: () => undefined,
};

async function onePass(listed: Listed[], host = new MemoryFolder()) {
  const service = fakeService(listed);
  const engine = new ArchiveSync(service, host, timers);
  await engine.start();
  const saved = await engine.runPass().catch(() => -1);
  return { engine, service, host, saved, receipted: service.receipts.flat() };
}

describe('archive sync: receipts prove the bytes', () => {
  it('receipts only what matches the listed digest, with the digest the host computed', async () => {
    const listed: Listed[] = [
      { key: 'wrong-bytes-same-size', stored: 'good', served: 'evil' },
      { key: 'short-without-size', stored: 'the complete body', served: 'the comp', sizeListed: false },
      { key: 'right', stored: 'right bytes' },
      { key: 'unlisted-digest', stored: 'no digest listed', digestListed: false, sizeListed: false },
    ];
    const { engine, host, receipted } = await onePass(listed);
    expect(receipted).toEqual([
      { kind: 'Recording', key: 'right', sizeBytes: 11, sha256: sha('right bytes') },
      { kind: 'Recording', key: 'unlisted-digest', sizeBytes: 16, sha256: sha('no digest listed') },
    ]);
    // Nothing of the two bad items reached the folder, under any name.
    expect([...host.files.values()].sort()).toEqual(['no digest listed', 'right bytes']);
    const state = engine.getState();
    expect(state.failedLastPass).toBe(2);
    expect(state.savedThisSession).toBe(2);
    // The error line names the file that did not match.
    expect(state.lastError).toContain(archivePathOf(item(listed[0]!)));
    expect(state.lastError).toMatch(/does not match/);
  });

  it('does not receipt a file whose bytes changed on the way to the disk', async () => {
    const host = new MemoryFolder();
    const listed: Listed[] = [{ key: 'k1', stored: 'bytes one' }];
    host.corrupt.add(archivePathOf(item(listed[0]!)));
    const { receipted, engine } = await onePass(listed, host);
    expect(receipted).toEqual([]);
    expect(engine.getState().lastError).toContain('does not match');
  });
});

describe('archive sync: colliding names', () => {
  // Pairs that share a file name: the same second and the same first 8 letters and digits of the key.
  const colliding: Listed[] = [
    { key: 'abcd-efgh-0001', stored: 'recording one' },
    { key: 'abcdefgh-0002', stored: 'recording two' },
    { key: 'ab.cd.ef.gh', stored: 'recording three' },
    { key: 'abcdefgh-0004', capturedUtc: '2024-05-01T09:30:06Z', stored: 'a second later' },
    { key: 'vm1/2024/Shot_0001-AA.png', kind: 'Screenshot', stored: 'shot one' },
    { key: 'vm1/2024/Shot_0001-BB.png', kind: 'Screenshot', stored: 'shot two' },
  ];

  it('saves each under its own name and receipts each with its own digest; a re-run adds nothing', async () => {
    const paths = colliding.map((l) => archivePathOf(item(l)));
    expect(paths[0]).toBe(paths[1]);
    expect(paths[1]).toBe(paths[2]);
    expect(paths[4]).toBe(paths[5]);

    const host = new MemoryFolder();
    const first = await onePass(colliding, host);
    expect(first.saved).toBe(6);
    expect(first.receipted.map((r) => [r.key, r.sha256])).toEqual(
      colliding.map((l) => [l.key, sha(l.stored)]),
    );
    expect([...host.files.values()].sort()).toEqual(colliding.map((l) => l.stored).sort());
    expect(host.files.get(paths[0]!)).toBe('recording one');
    expect([...host.files.keys()]).toContain(paths[0]!.replace('.mp4', '_3.mp4'));

    // A crash before the receipts went out: the next pass finds every file where it left it.
    const again = await onePass(colliding, host);
    expect(again.saved).toBe(6);
    expect(host.files.size).toBe(6);
  });
});
