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

export function parseRecord(record: string): HubMessage | null {
  try {
    const value: unknown = JSON.parse(record);
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as HubMessage) : null;
  } catch {
    return null;
  }
}
