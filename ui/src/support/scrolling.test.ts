import { describe, expect, it } from 'vitest';
import { scrollDecision } from './scrolling';

describe('following the newest entry', () => {
  it.each([
    [{ firstLoad: true, sentByMe: false, wasAtBottom: false, newEntries: false }, 'scroll'],
    [{ firstLoad: false, sentByMe: true, wasAtBottom: false, newEntries: true }, 'scroll'],
    [{ firstLoad: false, sentByMe: false, wasAtBottom: true, newEntries: true }, 'scroll'],
    // A reader up in the history stays there and is told.
    [{ firstLoad: false, sentByMe: false, wasAtBottom: false, newEntries: true }, 'notify'],
    // A poll that brought nothing new moves nothing.
    [{ firstLoad: false, sentByMe: false, wasAtBottom: false, newEntries: false }, 'stay'],
    [{ firstLoad: false, sentByMe: false, wasAtBottom: true, newEntries: false }, 'stay'],
  ])('%j → %s', (inputs, expected) => {
    expect(scrollDecision(inputs)).toBe(expected);
  });
});
