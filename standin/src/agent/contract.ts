// What the service and a workstation's agent say to each other on the hub about viewing sessions. The
// service invokes the agent's handlers and waits for their result; the agent calls the methods.

/** Invoked on the agent's connection (each answers `true` once done, or fails with a reason). */
export const TO_AGENT = {
  /** A console joined: open the session's media (session id, `SessionStart`). */
  start: 'StartViewingSession',
  /** The console's offer (session id, SDP text); the agent answers with `SendAnswer`. */
  offer: 'ReceiveOffer',
  /** A console ICE candidate (session id, candidate JSON text). */
  candidate: 'ReceiveIceCandidate',
  /** A chat text from the administrator (session id, text). */
  chat: 'ReceiveChatMessage',
  /** The administrator rings the employee (session id). */
  ring: 'RingMicCall',
  /** The administrator hangs up or cancels the call (session id). */
  hangUp: 'HangUpMicCall',
  /** The session's picture changes (session id, `SessionPicture`). */
  quality: 'ChangeViewingQuality',
  /** The session is over (session id, reason); the agent closes its media. */
  close: 'CloseViewingSession',
} as const;

/** Hub methods only agent connections may call; every one takes the session id first. */
export const FROM_AGENT = {
  answer: 'SendAnswer',
  candidate: 'SendIceCandidateToConsole',
  chat: 'SendChatToConsole',
  callAccepted: 'SendMicCallAccepted',
  callDeclined: 'SendMicCallDeclined',
  callEnded: 'SendMicCallEnded',
  /** Session id, then true when the employee muted their microphone. */
  muteChanged: 'SendMicCallMuteChanged',
  /** The agent (or the employee) ends the session. */
  end: 'EndViewingSession',
} as const;

export interface SessionPicture {
  width: number;
  height: number;
  fps: number;
}

export interface SessionStart extends SessionPicture {
  displayIndex: number;
  audio: boolean;
  remoteControl: boolean;
}
