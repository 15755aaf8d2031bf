// The SignalR JSON hub protocol: JSON messages, each ended by the record separator 0x1E.
export const RS = '\u001e';

export const MessageType = {
  Invocation: 1,
  StreamItem: 2,
  Completion: 3,
  StreamInvocation: 4,
  CancelInvocation: 5,
  Ping: 6,
  Close: 7,
} as const;

export interface HubMessage {
  type: number;
  invocationId?: string;
  target?: string;
  arguments?: unknown[];
  streamIds?: string[];
  result?: unknown;
  error?: string;
  allowReconnect?: boolean;
  protocol?: string;
  version?: number;
}

export function frame(message: object): string {
  return JSON.stringify(message) + RS;
}

/** Splits buffered text into complete records; the unfinished tail stays in `rest`. */
export function splitRecords(buffer: string): { records: string[]; rest: string } {
  const parts = buffer.split(RS);
  const rest = parts.pop() ?? '';
  return { records: parts.filter((p) => p.length > 0), rest };
}

export function parseRecord(record: string): HubMessage | null {
  try {
    const value: unknown = JSON.parse(record);
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as HubMessage) : null;
  } catch {
    return null;
  }
}
