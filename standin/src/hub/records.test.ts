import { describe, expect, it } from 'vitest';
import { RecordReader } from './records.ts';

const RS = '\u001e';

describe('RecordReader', () => {
  it.each([
    ['one record in one frame', ['{"a":1}' + RS], [['{"a":1}']]],
    [
      'several records in one frame, empty ones skipped',
      [`{"a":1}${RS}${RS}{"b":2}${RS}`],
      [['{"a":1}', '{"b":2}']],
    ],
    ['a record across frames', ['{"a"', ':1', `}${RS}{"b"`, `:2}${RS}`], [[], [], ['{"a":1}'], ['{"b":2}']]],
    ['multi-byte text split between frames', ['{"é":"', `ü"}${RS}`], [[], ['{"é":"ü"}']]],
  ])('reads %s', (_name, frames, expected) => {
    const reader = new RecordReader(1024, 16);
    expect(frames.map((f) => reader.push(f))).toEqual(expected);
  });

  it('refuses a record past the byte cap, counted in bytes over all its frames', () => {
    const reader = new RecordReader(10, 16);
    expect(reader.push('ééé')).toEqual([]); // 6 bytes of 6 characters
    expect(reader.push('ééé')).toBeNull(); // 12 bytes, though only 6 characters
    const whole = new RecordReader(10, 16);
    expect(whole.push(`${'x'.repeat(11)}${RS}`)).toBeNull();
    expect(new RecordReader(10, 16).push(`${'x'.repeat(10)}${RS}`)).toEqual(['x'.repeat(10)]);
  });

  it('refuses an unfinished record spread over more frames than allowed, and forgets a finished one', () => {
    const reader = new RecordReader(1024, 3);
    for (let i = 0; i < 3; i++) expect(reader.push('x')).toEqual([]);
    expect(reader.push(RS)).toEqual(['xxx']);
    for (let i = 0; i < 3; i++) expect(reader.push('y')).toEqual([]);
    expect(reader.push('y')).toBeNull();
  });
});
