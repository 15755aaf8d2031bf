import { describe, expect, it } from 'vitest';
import { ADMIN, getJson, postJson, signIn, useTestServer, type Json } from '../testing/server.ts';
import { MACHINES } from '../seed/estate.ts';
import { generatedAddress } from './largeEstate.ts';
import { settingsFromEnv } from '../settings.ts';
import { buildApp } from '../app.ts';

const SIZE = 2500;
const { server, tokens } = useTestServer({ estateSize: SIZE, vmPageSizeCap: 1000 }, ['super']);

describe('a large estate', () => {
  it('serves the demo machines and generated ones, unique, with every status present', async () => {
    const all: Json[] = [];
    for (let page = 1; page <= 3; page++) {
      const { body } = await getJson(server, `/api/vms?page=${page}&pageSize=1000`, tokens.super);
      expect(body.totalCount).toBe(SIZE);
      all.push(...body.items);
    }
    expect(all).toHaveLength(SIZE);
    for (const field of ['id', 'vmCode', 'tailscaleAddress']) {
      expect(new Set(all.map((v) => v[field])).size).toBe(SIZE);
    }
    expect(all.some((v) => v.employeeName === 'Jane Doe')).toBe(true);
    expect(new Set(all.map((v) => v.status)).size).toBe(7);
  });

  it('keeps generated addresses inside 100.64.0.0/10 up to 100,000 machines', () => {
    for (const index of [0, 255, 256, 65535, 65536, 99_999]) {
      const parts = generatedAddress(index).split('.').map(Number);
      expect(parts[0]).toBe(100);
      expect(parts[1]).toBeGreaterThanOrEqual(64);
      expect(parts[1]).toBeLessThanOrEqual(127);
      expect(parts.every((p) => p >= 0 && p <= 255)).toBe(true);
    }
  });

  it('reads the size from STANDIN_ESTATE_SIZE and refuses one that is not a whole number', () => {
    expect(settingsFromEnv({ STANDIN_ESTATE_SIZE: '10000' }, '/tmp').estateSize).toBe(10000);
    expect(settingsFromEnv({}, '/tmp').estateSize).toBeNull();
    expect(() => settingsFromEnv({ STANDIN_ESTATE_SIZE: 'lots' }, '/tmp')).toThrow(/STANDIN_ESTATE_SIZE/);
  });
});

describe('a reset with an estate size', () => {
  const total = async (): Promise<number> => {
    const { accessToken } = await signIn(server, ADMIN.super);
    return (await getJson(server, '/api/vms?page=1&pageSize=1', accessToken)).body.totalCount;
  };

  it('seeds that size once; the next plain reset seeds the size the stand-in started with', async () => {
    expect((await postJson(`${server.url}/__sim/reset`, { estateSize: 40 })).status).toBe(204);
    expect(await total()).toBe(40);
    expect((await postJson(`${server.url}/__sim/reset`)).status).toBe(204);
    expect(await total()).toBe(SIZE);
  });

  it.each([MACHINES.length - 1, 100_001, 1.5, '50'])('refuses estateSize %s with 400', async (estateSize) => {
    expect((await postJson(`${server.url}/__sim/reset`, { estateSize })).status).toBe(400);
  });
});

describe('an estate smaller than the demo', () => {
  it('is refused, since the other seeds refer to the demo machines', async () => {
    await expect(buildApp({ passwordHashCost: 1024, estateSize: MACHINES.length - 1 })).rejects.toThrow(
      /at least/,
    );
  });
});
