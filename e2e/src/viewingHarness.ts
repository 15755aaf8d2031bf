// The viewing harness: the console's own viewing-session code bundled for injection into a signed-in
// console page (see harness/viewingEntry.ts), and typed calls into it.

import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';
import { SERVICE_ORIGIN } from './settings.ts';

let bundle: Promise<string> | null = null;

/** Built once per run, for Chromium 102 (the desktop host's engine) and newer. */
export function viewingHarnessScript(): Promise<string> {
  bundle ??= build({
    entryPoints: [fileURLToPath(new URL('./harness/viewingEntry.ts', import.meta.url))],
    bundle: true,
    write: false,
    format: 'iife',
    target: 'chrome102',
    define: {
      __ORVALIS_SERVICE_ORIGIN__: JSON.stringify(SERVICE_ORIGIN),
      __ORVALIS_DEMO_REQUEST_LINK__: '""',
    },
    logLevel: 'silent',
  }).then((r) => r.outputFiles[0]!.text);
  return bundle;
}

export interface HarnessState {
  events: string[];
  frames: number;
  width: number;
  height: number;
  peer: string | null;
  input: string | null;
  setupMs: number | null;
}

/** Where a received frame's time went on the console's side, averaged over the session so far. */
export interface ReceiverFigures {
  framesDecoded: number;
  framesDropped: number;
  /** Average time a frame waited in the jitter buffer, ms. */
  jitterBufferMs: number | null;
  /** Average decode time, ms. */
  decodeMs: number | null;
  /** Average time from a frame's first packet to its decoded picture (waiting, assembly and decode), ms. */
  processingMs: number | null;
  /** The receiver's playout hint as set (seconds or milliseconds, whichever the browser has), or null. */
  playoutHint: number | null;
}

/** The part of a page (Playwright's or Puppeteer's) the helpers need. */
export interface EvaluatingPage {
  evaluate<R, A>(fn: (arg: A) => R | Promise<R>, arg: A): Promise<R>;
  evaluate(expression: string): Promise<unknown>;
}

type Viewing = {
  open(vmId: string, quality: string | null): Promise<Record<string, unknown>>;
  state(): HarnessState;
  latencies(n: number, timeoutMs: number): Promise<{ readings: number[]; presented: number }>;
  receiverFigures(): Promise<ReceiverFigures>;
  input(message: unknown): boolean;
  chat(text: string): Promise<void>;
  stop(): Promise<void>;
};
// Functions handed to `evaluate` travel as text, so each names the harness itself.
type W = { __viewing: Viewing };

export const harness = {
  async inject(page: EvaluatingPage): Promise<void> {
    // Evaluated over the automation protocol, so the page's content policy does not apply to it.
    await page.evaluate(await viewingHarnessScript());
  },
  open: (page: EvaluatingPage, vmId: string, quality: string | null) =>
    page.evaluate(([id, q]) => (window as unknown as W).__viewing.open(id!, q ?? null), [
      vmId,
      quality,
    ] as const),
  state: (page: EvaluatingPage) => page.evaluate(() => (window as unknown as W).__viewing.state(), null),
  latencies: (page: EvaluatingPage, n: number, timeoutMs: number) =>
    page.evaluate(([count, t]) => (window as unknown as W).__viewing.latencies(count!, t!), [
      n,
      timeoutMs,
    ] as const),
  receiverFigures: (page: EvaluatingPage) =>
    page.evaluate(() => (window as unknown as W).__viewing.receiverFigures(), null),
  input: (page: EvaluatingPage, message: unknown) =>
    page.evaluate((m) => (window as unknown as W).__viewing.input(m), message),
  chat: (page: EvaluatingPage, text: string) =>
    page.evaluate((t) => (window as unknown as W).__viewing.chat(t), text),
  stop: (page: EvaluatingPage) => page.evaluate(() => (window as unknown as W).__viewing.stop(), null),
};
