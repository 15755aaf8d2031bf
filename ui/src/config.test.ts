import { describe, expect, it } from 'vitest';
import { SERVICE_ORIGIN } from './config';
import { loadConfig } from '../../scripts/config.mjs';

describe('build-time settings', () => {
  it('hands the shared service origin to the console, without a trailing slash', () => {
    expect(SERVICE_ORIGIN).toBe(loadConfig().serviceOrigin);
    expect(SERVICE_ORIGIN.endsWith('/')).toBe(false);
  });

  it.each([
    ['https://svc.example.com/', false],
    ['https://svc.example.com/api', false],
    ['not a url', false],
    ['https://svc.example.com:8443', true],
  ])('accepts %s as the service origin: %s', (origin, valid) => {
    const load = () => loadConfig({ ORVALIS_SERVICE_ORIGIN: origin });
    if (valid) expect(load().serviceOrigin).toBe(origin);
    else expect(load).toThrow(/serviceOrigin must be an origin/);
  });
});
