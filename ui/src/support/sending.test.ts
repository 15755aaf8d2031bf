import { describe, expect, it } from 'vitest';
import { sendOutgoing, type Outgoing } from './sending';

/** Sends that fail at the given call numbers (from 1); records what each call carried. */
function sender(failAt: number[]) {
  const calls: [string, string | null][] = [];
  const send = async (body: string, file: string | null): Promise<void> => {
    calls.push([body, file]);
    if (failAt.includes(calls.length)) throw new Error(`send ${calls.length} failed`);
  };
  return { calls, send };
}

describe('sending the composer content', () => {
  it.each<[string, Outgoing<string>, number[], [string, string | null][], Outgoing<string>]>([
    ['text only', { text: ' hi ', files: [] }, [], [['hi', null]], { text: '', files: [] }],
    ['a file only, with an empty body', { text: '', files: ['a'] }, [], [['', 'a']], { text: '', files: [] }],
    [
      'text with three files: the text rides with the first',
      { text: 'see', files: ['a', 'b', 'c'] },
      [],
      [
        ['see', 'a'],
        ['', 'b'],
        ['', 'c'],
      ],
      { text: '', files: [] },
    ],
    [
      'a failure on the second file keeps only what was not sent',
      { text: 'see', files: ['a', 'b', 'c'] },
      [2],
      [
        ['see', 'a'],
        ['', 'b'],
      ],
      { text: '', files: ['b', 'c'] },
    ],
    [
      'a failure on the first file keeps the text and every file',
      { text: 'see', files: ['a', 'b'] },
      [1],
      [['see', 'a']],
      { text: 'see', files: ['a', 'b'] },
    ],
    [
      'a failed text keeps the text',
      { text: 'hi', files: [] },
      [1],
      [['hi', null]],
      { text: 'hi', files: [] },
    ],
  ])('%s', async (_name, out, failAt, expectedCalls, left) => {
    const s = sender(failAt);
    const outcome = await sendOutgoing(out, s.send);
    expect(s.calls).toEqual(expectedCalls);
    expect(outcome.left).toEqual(left);
    expect(outcome.error === null).toBe(failAt.length === 0);
  });

  it('a retry after a failure sends nothing twice', async () => {
    const first = sender([2]);
    const { left } = await sendOutgoing({ text: 'see', files: ['a', 'b', 'c'] }, first.send);
    const retry = sender([]);
    await sendOutgoing(left, retry.send);
    expect(retry.calls).toEqual([
      ['', 'b'],
      ['', 'c'],
    ]);
  });
});
