import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { startServer } from '../testing/server.ts';

describe('request log', () => {
  const folders: string[] = [];
  afterEach(() => {
    vi.restoreAllMocks();
    for (const f of folders.splice(0)) rmSync(f, { recursive: true, force: true });
  });

  it('appends one line per request to its file, secrets blanked, and nothing to the terminal', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'standin-log-'));
    folders.push(folder);
    const file = join(folder, 'logs', 'requests.log');
    const stdout = vi.spyOn(process.stdout, 'write');
    const server = await startServer({ logRequests: true, requestLogFile: file });
    await fetch(`${server.url}/api/administrators/me?token=abc123&page=2`);
    await fetch(`${server.url}/api/vms`, { method: 'DELETE' });
    await server.close();

    const lines = readFileSync(file, 'utf8').trim().split('\n');
    expect(lines).toHaveLength(2);
    expect(lines[0]).toMatch(/^\S+Z GET \/api\/administrators\/me\?token=\*\*\*&page=2 401 [\d.]+ms$/);
    expect(lines[1]).toMatch(/ DELETE \/api\/vms \d{3} /);
    expect(readFileSync(file, 'utf8')).not.toContain('abc123');
    expect(stdout.mock.calls.some(([chunk]) => String(chunk).includes('/api/vms'))).toBe(false);
  });
});
