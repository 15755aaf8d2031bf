import { opaqueSecret } from './tokens.ts';

const STATE_LIFETIME_MS = 10 * 60_000;

/** Sign-ins under way at the identity provider: one-use states that remember where to send the window back. */
export class SsoStates {
  private readonly states = new Map<string, { connectionId: string; returnTo: string; expires: number }>();

  create(connectionId: string, returnTo: string): string {
    const now = Date.now();
    for (const [k, v] of this.states) if (v.expires < now) this.states.delete(k);
    const state = opaqueSecret(24);
    this.states.set(state, { connectionId, returnTo, expires: now + STATE_LIFETIME_MS });
    return state;
  }

  peek(state: string, connectionId: string): { returnTo: string } | null {
    const s = this.states.get(state);
    if (!s || s.expires < Date.now() || s.connectionId !== connectionId) return null;
    return { returnTo: s.returnTo };
  }

  take(state: string, connectionId: string): { returnTo: string } | null {
    const s = this.peek(state, connectionId);
    if (s) this.states.delete(state);
    return s;
  }
}
