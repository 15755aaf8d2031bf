// When a thread follows its newest entry. A reader who scrolled up to read history stays where they
// are and is told that something new arrived.

export interface ScrollInputs {
  /** The first load of this thread. */
  firstLoad: boolean;
  /** The reader's own message went through since the last load. */
  sentByMe: boolean;
  wasAtBottom: boolean;
  /** The newest entry differs from the one shown before. */
  newEntries: boolean;
}

export type ScrollDecision = 'scroll' | 'notify' | 'stay';

export function scrollDecision({
  firstLoad,
  sentByMe,
  wasAtBottom,
  newEntries,
}: ScrollInputs): ScrollDecision {
  if (firstLoad || sentByMe) return 'scroll';
  if (!newEntries) return 'stay';
  return wasAtBottom ? 'scroll' : 'notify';
}

/** Within this many pixels of the end counts as at the bottom. */
export const BOTTOM_SLACK_PX = 48;

export function isAtBottom(el: { scrollTop: number; scrollHeight: number; clientHeight: number }): boolean {
  return el.scrollHeight - el.scrollTop - el.clientHeight <= BOTTOM_SLACK_PX;
}
