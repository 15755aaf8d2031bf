import type { AgentEmit, AgentPages, AgentPicture } from '../agent/browser.ts';

/** Agent pages without a browser: answers every offer, echoes what it is told. */
export class FakePages implements AgentPages {
  readonly opened = new Map<string, { picture: AgentPicture; emit: AgentEmit }>();
  readonly candidates: unknown[] = [];
  readonly closed: string[] = [];
  async ready(): Promise<void> {}
  async open(id: string, picture: AgentPicture, emit: AgentEmit): Promise<void> {
    this.opened.set(id, { picture, emit });
  }
  has(id: string): boolean {
    return this.opened.has(id);
  }
  async answer(id: string, sdp: string): Promise<string> {
    this.opened
      .get(id)!
      .emit('IceCandidate', '{"candidate":"candidate:agent","sdpMid":"0","sdpMLineIndex":0}');
    return `answer to ${sdp}`;
  }
  async candidate(_id: string, init: unknown): Promise<void> {
    this.candidates.push(init);
  }
  async quality(id: string, width: number, height: number, fps: number): Promise<void> {
    Object.assign(this.opened.get(id)!.picture, { width, height, fps });
  }
  async freeze(): Promise<void> {}
  async drop(): Promise<void> {}
  async close(id: string): Promise<void> {
    if (this.opened.delete(id)) this.closed.push(id);
  }
  get openPages(): number {
    return this.opened.size;
  }
  async shutdown(): Promise<void> {}
}
