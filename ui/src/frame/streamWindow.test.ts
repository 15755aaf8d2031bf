import { describe, expect, it, vi } from 'vitest';
import { openStreamWindow, streamWindowUrl } from './streamWindow';

const target = { id: 'vm 1', vm: 'DEV-01', employee: 'Jane Doe & Co' };

describe('streamWindowUrl', () => {
  it('drops the old query, keeps the fragment and encodes the row', () => {
    const url = new URL(streamWindowUrl('https://console.test/live?x=1&view=employee#top', target));
    expect(url.pathname).toBe('/live');
    expect(url.hash).toBe('#top');
    expect([...url.searchParams]).toEqual([
      ['view', 'stream'],
      ['vmId', 'vm 1'],
      ['vmName', 'DEV-01'],
      ['employee', 'Jane Doe & Co'],
    ]);
  });
});

describe('openStreamWindow', () => {
  // The host gives the request a window of its own: the console's window must never be navigated.
  it.each([
    ['in a browser', false],
    ['inside the desktop host', true],
  ])('opens a named window without opener %s', (_, withHost) => {
    const win = {
      location: { href: 'https://console.test/?a=b', assign: vi.fn() },
      open: vi.fn(),
      ...(withHost ? { orvalisHost: { invoke: vi.fn() } } : {}),
    } as unknown as Window;
    openStreamWindow(target, win);
    expect(win.open).toHaveBeenCalledWith(
      expect.stringContaining('vmId=vm+1'),
      'kendrow-stream-vm 1',
      'noopener,noreferrer',
    );
    expect(win.location.assign).not.toHaveBeenCalled();
  });
});
