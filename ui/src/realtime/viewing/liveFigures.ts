// The latest measured figures of each machine this console is watching, for places that show a
// machine's stream quality without holding its session (the workstation drawer). Live tiles and
// stream windows publish a sample each second; other windows of the console hear it over a broadcast
// channel. A figure older than a few seconds no longer describes a running session.
//
//   publishLiveFigures(vmId, { resolution: '1280×720', fps: '30', bitrate: '1.20 Mbps', latency: '14 ms' });
//   const figures = useLiveFigures(vmId);     // null: no session of it is open here

import { useEffect, useState } from 'react';

export interface LiveFigures {
  resolution: string;
  fps: string;
  bitrate: string;
  latency: string;
}

interface Entry {
  figures: LiveFigures;
  at: number;
}

export const FIGURES_CHANNEL = 'orvalis-live-figures';
export const FIGURES_FRESH_MS = 3000;

const latest = new Map<string, Entry>();
const listeners = new Set<() => void>();
let channel: BroadcastChannel | null | undefined;

function sharedChannel(): BroadcastChannel | null {
  if (channel !== undefined) return channel;
  channel = typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(FIGURES_CHANNEL);
  channel?.addEventListener('message', (event: MessageEvent) => {
    const data = event.data as { vmId?: unknown; figures?: unknown; gone?: unknown } | null;
    if (!data || typeof data.vmId !== 'string') return;
    if (data.gone === true) remember(data.vmId, null, Date.now());
    else if (isFigures(data.figures)) remember(data.vmId, data.figures, Date.now());
  });
  return channel;
}

function isFigures(value: unknown): value is LiveFigures {
  if (!value || typeof value !== 'object') return false;
  const v = value as Record<string, unknown>;
  return ['resolution', 'fps', 'bitrate', 'latency'].every((k) => typeof v[k] === 'string');
}

function remember(vmId: string, figures: LiveFigures | null, at: number): void {
  if (figures) latest.set(vmId, { figures, at });
  else latest.delete(vmId);
  for (const listener of listeners) listener();
}

/** One sample of a session running in this window. */
export function publishLiveFigures(vmId: string, figures: LiveFigures, now: number = Date.now()): void {
  remember(vmId, figures, now);
  sharedChannel()?.postMessage({ vmId, figures });
}

/** The session of `vmId` in this window ended. */
export function withdrawLiveFigures(vmId: string): void {
  remember(vmId, null, Date.now());
  sharedChannel()?.postMessage({ vmId, gone: true });
}

/** The figures of `vmId` if a session published them within the last few seconds, else null. */
export function freshLiveFigures(vmId: string, now: number = Date.now()): LiveFigures | null {
  const entry = latest.get(vmId);
  return entry && now - entry.at <= FIGURES_FRESH_MS ? entry.figures : null;
}

export function useLiveFigures(vmId: string): LiveFigures | null {
  const [figures, setFigures] = useState<LiveFigures | null>(() => freshLiveFigures(vmId));
  useEffect(() => {
    sharedChannel();
    const update = (): void => setFigures(freshLiveFigures(vmId));
    listeners.add(update);
    update();
    // Staleness is a matter of time passing, so look again even when nothing arrives.
    const timer = window.setInterval(update, 1000);
    return () => {
      listeners.delete(update);
      window.clearInterval(timer);
    };
  }, [vmId]);
  return figures;
}
