// Incoming ICE candidates: their normalisation, and the queue that holds them until the answer is set.

/** Reads a candidate text from the agent; null when it is not a JSON object. */
export function normaliseCandidate(text: string): RTCIceCandidateInit | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) return null;
  const init = { ...(parsed as Record<string, unknown>) } as RTCIceCandidateInit & Record<string, unknown>;
  if (
    typeof init.candidate === 'string' &&
    init.candidate !== '' &&
    !init.candidate.startsWith('candidate:')
  ) {
    init.candidate = `candidate:${init.candidate}`;
  }
  // An empty mid with a line index: let the index decide.
  if (init.sdpMid === '' && typeof init.sdpMLineIndex === 'number') delete init.sdpMid;
  return init;
}

/**
 * Candidates that arrive before the answer wait here; once the answer is applied they are added in
 * arrival order and later ones go straight through. Each failure is ignored on its own.
 */
export class CandidateQueue {
  private readonly waiting: RTCIceCandidateInit[] = [];
  private applied = false;

  constructor(private readonly add: (candidate: RTCIceCandidateInit) => Promise<void>) {}

  get answerApplied(): boolean {
    return this.applied;
  }

  async push(candidate: RTCIceCandidateInit): Promise<void> {
    if (!this.applied) {
      this.waiting.push(candidate);
      return;
    }
    await this.add(candidate).catch(() => undefined);
  }

  /** Marks the answer as applied and adds everything that waited. */
  async flush(): Promise<void> {
    this.applied = true;
    while (this.waiting.length > 0) {
      const next = this.waiting.shift()!;
      await this.add(next).catch(() => undefined);
    }
  }
}
