import { describe, expect, it } from 'vitest';
import { panelColour } from './panelState';
import type { SaveStatus } from './types';

const NOW = new Date('2026-03-02T12:00:00Z');
const status = (over: Partial<SaveStatus>): SaveStatus => ({
  pendingRecordings: 0,
  pendingRecordingBytes: 0,
  pendingScreenshotFiles: 0,
  oldestPendingUtc: null,
  intakePaused: false,
  serverFreeBytes: 1,
  serverTotalBytes: 2,
  lastSavedUtc: null,
  lastSavedDevice: null,
  ...over,
});

describe('save panel colour', () => {
  it.each([
    ['intake paused', status({ intakePaused: true }), '/a', 'red'],
    [
      'oldest waiting over 24 hours',
      status({ pendingRecordings: 1, oldestPendingUtc: '2026-03-01T11:59:00Z' }),
      '/a',
      'red',
    ],
    [
      'oldest waiting under 24 hours, no folder',
      status({ pendingRecordings: 1, oldestPendingUtc: '2026-03-01T12:01:00Z' }),
      null,
      'amber',
    ],
    ['files waiting with a folder', status({ pendingScreenshotFiles: 2 }), '/a', 'green'],
    ['nothing waiting, no folder', status({}), null, 'green'],
    ['status not loaded yet', null, null, 'green'],
  ] as const)('%s', (_, server, folder, colour) => {
    expect(panelColour(server, folder, NOW)).toBe(colour);
  });
});
