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
  function fakeWindow(withHost: boolean): Window {
    return {
      location: { href: 'https://console.test/?a=b', assign: vi.fn() },
      open: vi.fn(),
      ...(withHost ? { orvalisHost: { invoke: vi.fn() } } : {}),
    } as unknown as Window;
  }

  it('opens a named window without opener in a browser', () => {
    const win = fakeWindow(false);
    openStreamWindow(target, win);
    expect(win.open).toHaveBeenCalledWith(
      expect.stringContaining('view=stream'),
      'kendrow-stream-vm 1',
      'noopener,noreferrer',
    );
    expect(win.location.assign).not.toHaveBeenCalled();
  });

  it('loads the address in the same window inside the desktop host', () => {
    const win = fakeWindow(true);
    openStreamWindow(target, win);
    expect(win.location.assign).toHaveBeenCalledWith(expect.stringContaining('vmId=vm+1'));
    expect(win.open).not.toHaveBeenCalled();
  });
});
