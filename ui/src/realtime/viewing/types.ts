// Records of a viewing session, with the service's field names.

/** The quality presets, in the order of the quality menu. */
export const QUALITY_PRESETS = ['Thumbnail', 'Low', 'Balanced', 'High', 'Native'] as const;
export type QualityPreset = (typeof QUALITY_PRESETS)[number];

/** The profile the service applied; `maxWidth` 0 means the source's own resolution. */
export interface AppliedQuality {
  profile: QualityPreset | string;
  maxWidth: number;
  maxHeight: number;
  targetFps: number;
}

/** One STUN/TURN server as the ticket carries it; entries are checked before use. */
export interface TicketIceServer {
  urls?: unknown;
  username?: unknown;
  credential?: unknown;
}

export interface StreamTicket {
  viewingSessionId: string;
  /** Presented once, when joining the session on the hub. */
  token: string;
  iceServers: TicketIceServer[];
  audioPermitted: boolean;
  remoteControlPermitted: boolean;
  twoWayChat: boolean;
  microphonePermitted: boolean;
  appliedQuality?: AppliedQuality | null;
}

export type StopReason = 'Explicit' | 'Closed' | 'TileClosed';

export type SessionEventType =
  'DisplayChanged' | 'FullScreenEntered' | 'FullScreenExited' | 'ConnectionLost' | 'ConnectionRestored';

/** Remote-control messages on the "input" channel; coordinates are fractions (0–1) of the picture. */
export type InputMessage =
  | { type: 'move'; x: number; y: number }
  | { type: 'down' | 'up'; x: number; y: number; button: number }
  | { type: 'wheel'; deltaX: number; deltaY: number }
  | { type: 'keydown' | 'keyup'; key: string };
