import { describe, expect, it, vi } from 'vitest';
import { CandidateQueue, normaliseCandidate } from './candidates';
import { FALLBACK_STUN_URL, NO_ICE_SERVERS_WARNING, buildIceServers } from './iceServers';
import { keyMessage, pointerMessage, sendInput, wheelMessage } from './input';
import type { TicketIceServer } from './types';

describe('ICE server list', () => {
  const fallback = [{ urls: FALLBACK_STUN_URL }];
  it.each<[string, TicketIceServer[] | null, RTCIceServer[]]>([
    ['an empty list', [], fallback],
    ['a missing list', null, fallback],
    ['only list-valued urls', [{ urls: ['stun:a', 'stun:b'] }], fallback],
    ['an empty url', [{ urls: '' }], fallback],
    ['a TURN entry without its credential', [{ urls: 'turn:t', username: 'u' }], [{ urls: 'turn:t' }]],
    [
      'a full TURN entry among a bad one',
      [{ urls: 42 }, { urls: 'turn:t', username: 'u', credential: 'c' }],
      [{ urls: 'turn:t', username: 'u', credential: 'c' }],
    ],
  ])('%s', (_name, entries, expected) => {
    const warn = vi.fn();
    expect(buildIceServers(entries, warn)).toEqual(expected);
    expect(warn).toHaveBeenCalledTimes(expected === fallback ? 1 : 0);
    if (expected === fallback) expect(warn).toHaveBeenCalledWith(NO_ICE_SERVERS_WARNING);
  });
});

describe('incoming candidate normalisation', () => {
  it.each<[string, string, RTCIceCandidateInit | null]>([
    [
      'a line without the prefix gets it in front of the unchanged line',
      '{"candidate":"1 1 udp 2122260223 127.0.0.1 5000 typ host","sdpMid":"0","sdpMLineIndex":0}',
      { candidate: 'candidate:1 1 udp 2122260223 127.0.0.1 5000 typ host', sdpMid: '0', sdpMLineIndex: 0 },
    ],
    [
      'a prefixed line is left alone',
      '{"candidate":"candidate:1 1 udp 1 ::1 9 typ host","sdpMid":"1","sdpMLineIndex":1}',
      { candidate: 'candidate:1 1 udp 1 ::1 9 typ host', sdpMid: '1', sdpMLineIndex: 1 },
    ],
    [
      'an empty mid with a line index is dropped',
      '{"candidate":"candidate:x","sdpMid":"","sdpMLineIndex":0}',
      { candidate: 'candidate:x', sdpMLineIndex: 0 },
    ],
    [
      'an empty mid without a line index stays',
      '{"candidate":"candidate:x","sdpMid":""}',
      { candidate: 'candidate:x', sdpMid: '' },
    ],
    ['text that is not JSON', 'candidate:x', null],
    ['JSON that is not an object', '[1,2]', null],
  ])('%s', (_name, text, expected) => {
    expect(normaliseCandidate(text)).toEqual(expected);
  });
});

describe('candidate queue', () => {
  it('holds candidates until the answer, then adds them in order, ignoring failures one by one', async () => {
    const added: string[] = [];
    const queue = new CandidateQueue(async (c) => {
      added.push(c.candidate!);
      if (c.candidate === 'b') throw new Error('bad candidate');
    });
    await queue.push({ candidate: 'a' });
    await queue.push({ candidate: 'b' });
    await queue.push({ candidate: 'c' });
    expect(added).toEqual([]);
    await queue.flush();
    expect(added).toEqual(['a', 'b', 'c']);
    await queue.push({ candidate: 'b' });
    await queue.push({ candidate: 'd' });
    expect(added).toEqual(['a', 'b', 'c', 'b', 'd']);
  });
});

describe('input messages', () => {
  it.each([
    ['move clamps to the picture', pointerMessage('move', 1.4, -0.2), { type: 'move', x: 1, y: 0 }],
    [
      'a non-finite fraction is 0',
      pointerMessage('down', Number.NaN, 0.5, 2),
      { type: 'down', x: 0, y: 0.5, button: 2 },
    ],
    ['up keeps its button', pointerMessage('up', 0.25, 0.75, 1), { type: 'up', x: 0.25, y: 0.75, button: 1 }],
    ['wheel carries both deltas', wheelMessage(0, -120), { type: 'wheel', deltaX: 0, deltaY: -120 }],
    ['keys carry the key value', keyMessage('keydown', 'ArrowLeft'), { type: 'keydown', key: 'ArrowLeft' }],
  ])('%s', (_name, message, expected) => {
    expect(message).toEqual(expected);
  });

  it('sends only while the channel is open', () => {
    const sent: string[] = [];
    const channel = { readyState: 'connecting', send: (d: string) => void sent.push(d) };
    const msg = keyMessage('keyup', 'a');
    expect(sendInput(channel, msg)).toBe(false);
    expect(sendInput(null, msg)).toBe(false);
    channel.readyState = 'open';
    expect(sendInput(channel, msg)).toBe(true);
    channel.readyState = 'closed';
    expect(sendInput(channel, msg)).toBe(false);
    expect(sent).toEqual(['{"type":"keyup","key":"a"}']);
  });
});
