// The simulated agents' one headless browser: a page per live viewing session.

import { existsSync, readFileSync } from 'node:fs';
import type { Browser, Page } from 'playwright-core';

const PAGE_HTML = readFileSync(new URL('./page.html', import.meta.url), 'utf8');

export const DEFAULT_AGENT_BROWSER = '/usr/bin/chromium';
/** An inert switch on the agents' browser, so its processes can be found (memory figures). */
export const AGENT_BROWSER_MARKER = '--orvalis-simulated-agents';

export interface AgentPicture {
  vmName: string;
  displays: { name: string; color: string }[];
  displayIndex: number;
  width: number;
  height: number;
  fps: number;
  audio: boolean;
}

/** What a page says back: its answer's candidates, input messages, peer states. */
export type AgentEmit = (type: string, payload: string) => void;

/** One page per live session, in one browser; the real one is `AgentBrowser`. */
export interface AgentPages {
  ready(): Promise<void>;
  open(sessionId: string, picture: AgentPicture, emit: AgentEmit): Promise<void>;
  has(sessionId: string): boolean;
  answer(sessionId: string, sdp: string): Promise<string>;
  candidate(sessionId: string, init: unknown): Promise<void>;
  quality(sessionId: string, width: number, height: number, fps: number): Promise<void>;
  freeze(sessionId: string, on: boolean): Promise<void>;
  drop(sessionId: string): Promise<void>;
  close(sessionId: string): Promise<void>;
  readonly openPages: number;
  shutdown(): Promise<void>;
}

/**
 * STANDIN_AGENT_PROFILE=plain: agents as plain as a real one may be, with neither of the simulated agent's
 * own aids to latency (the zero playout delay marked on its video, the start bitrate it takes for itself):
 * the browser's defaults for both, so the console's own low-latency work is measured alone.
 */
const PLAIN = process.env.STANDIN_AGENT_PROFILE === 'plain';

export class AgentBrowser implements AgentPages {
  private browser: Promise<Browser> | null = null;
  private readonly pages = new Map<string, Page>();

  constructor(
    private readonly executable: string = process.env.STANDIN_AGENT_BROWSER || DEFAULT_AGENT_BROWSER,
  ) {}

  /** Starts the browser on first use; a failed start is tried again on the next call. */
  private start(): Promise<Browser> {
    this.browser ??= (async () => {
      if (!existsSync(this.executable)) throw new Error(`${this.executable} is missing`);
      const { chromium } = await import('playwright-core');
      const browser = await chromium.launch({
        executablePath: this.executable,
        headless: true,
        args: [
          '--no-sandbox',
          '--autoplay-policy=no-user-gesture-required',
          // Plain addresses in the agent's candidates: the console's browser cannot resolve mDNS names here.
          '--disable-features=WebRtcHideLocalIpsWithMdns',
          '--disable-background-timer-throttling',
          '--disable-renderer-backgrounding',
          '--disable-gpu',
          '--mute-audio',
          // Every frame says "show at once" (the playout-delay header extension the console offers): a
          // receiver otherwise holds frames in a jitter buffer sized for smooth playback, 100 ms and more on a
          // busy machine, where a live screen needs the latest picture now. A plain agent does not, as a
          // real one need not.
          ...(PLAIN ? [] : ['--force-fieldtrials=WebRTC-ForceSendPlayoutDelay/min_ms:0,max_ms:0/']),
          AGENT_BROWSER_MARKER,
        ],
      });
      browser.on('disconnected', () => {
        this.browser = null;
        this.pages.clear();
      });
      return browser;
    })().catch((error: unknown) => {
      this.browser = null;
      throw error;
    });
    return this.browser;
  }

  /** Makes sure the browser runs; throws with the reason when it cannot start. */
  async ready(): Promise<void> {
    await this.start();
  }

  async open(sessionId: string, picture: AgentPicture, emit: AgentEmit): Promise<void> {
    const browser = await this.start();
    const page = await browser.newPage();
    this.pages.set(sessionId, page);
    try {
      await page.exposeBinding('agentEmit', (_source, type: string, payload: string) => emit(type, payload));
      await page.setContent(PAGE_HTML);
      if (PLAIN)
        await page.evaluate(() => ((globalThis as unknown as { agentPlain: boolean }).agentPlain = true));
      await page.evaluate((p) => (globalThis as unknown as AgentWindow).agent.start(p), picture);
    } catch (error) {
      await this.close(sessionId);
      throw error;
    }
  }

  has(sessionId: string): boolean {
    return this.pages.has(sessionId);
  }

  async answer(sessionId: string, sdp: string): Promise<string> {
    return this.page(sessionId).evaluate((s) => (globalThis as unknown as AgentWindow).agent.answer(s), sdp);
  }

  async candidate(sessionId: string, init: unknown): Promise<void> {
    await this.page(sessionId).evaluate(
      (c) => (globalThis as unknown as AgentWindow).agent.candidate(c),
      init,
    );
  }

  async quality(sessionId: string, width: number, height: number, fps: number): Promise<void> {
    await this.page(sessionId).evaluate(
      ([w, h, f]) => (globalThis as unknown as AgentWindow).agent.quality(w, h, f),
      [width, height, fps] as const,
    );
  }

  async freeze(sessionId: string, on: boolean): Promise<void> {
    await this.page(sessionId).evaluate((f) => (globalThis as unknown as AgentWindow).agent.freeze(f), on);
  }

  async drop(sessionId: string): Promise<void> {
    await this.page(sessionId).evaluate(() => (globalThis as unknown as AgentWindow).agent.drop());
  }

  /** Closes a session's page; the browser stays for the next one. */
  async close(sessionId: string): Promise<void> {
    const page = this.pages.get(sessionId);
    this.pages.delete(sessionId);
    if (!page) return;
    await page.evaluate(() => (globalThis as unknown as AgentWindow).agent?.close()).catch(() => undefined);
    await page.close().catch(() => undefined);
  }

  get openPages(): number {
    return this.pages.size;
  }

  async shutdown(): Promise<void> {
    const pending = this.browser;
    this.browser = null;
    this.pages.clear();
    const browser = await pending?.catch(() => null);
    await browser?.close().catch(() => undefined);
  }

  private page(sessionId: string): Page {
    const page = this.pages.get(sessionId);
    if (!page) throw new Error('The agent has no page for this session.');
    return page;
  }
}

interface AgentWindow {
  agent: {
    start(p: AgentPicture): void;
    answer(sdp: string): Promise<string>;
    candidate(init: unknown): Promise<void>;
    quality(w: number, h: number, f: number): void;
    freeze(on: boolean): void;
    drop(): void;
    close(): void;
  };
}
