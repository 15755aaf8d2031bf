// The "input" data channel: remote-control messages from the console to the agent.

import type { InputMessage } from './types';

export const INPUT_CHANNEL_LABEL = 'input';

/** The parts of a data channel the sender needs (an `RTCDataChannel` fits). */
export interface InputChannelLike {
  readonly readyState: RTCDataChannelState | string;
  send(data: string): void;
}

/** Sends one message while the channel is open; otherwise drops it. Answers whether it was sent. */
export function sendInput(channel: InputChannelLike | null | undefined, message: InputMessage): boolean {
  if (!channel || channel.readyState !== 'open') return false;
  try {
    channel.send(JSON.stringify(message));
    return true;
  } catch {
    return false; // closed between the check and the send
  }
}

/** A fraction of the picture, clamped to 0–1; a non-finite value is 0. */
export function pictureFraction(value: number): number {
  if (!Number.isFinite(value)) return 0;
  return Math.min(1, Math.max(0, value));
}

export function pointerMessage(type: 'move', x: number, y: number): InputMessage;
export function pointerMessage(type: 'down' | 'up', x: number, y: number, button: number): InputMessage;
export function pointerMessage(type: 'move' | 'down' | 'up', x: number, y: number, button = 0): InputMessage {
  const fx = pictureFraction(x);
  const fy = pictureFraction(y);
  return type === 'move' ? { type, x: fx, y: fy } : { type, x: fx, y: fy, button };
}

export function wheelMessage(deltaX: number, deltaY: number): InputMessage {
  return { type: 'wheel', deltaX, deltaY };
}

export function keyMessage(type: 'keydown' | 'keyup', key: string): InputMessage {
  return { type, key };
}
