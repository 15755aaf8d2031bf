import { describe, expect, it } from 'vitest';
import {
  PATTERN_TOO_SHORT,
  PRIORITY_NOT_WHOLE,
  categoryTone,
  durationText,
  machineOptionLabel,
  parsePriority,
  periodWindow,
  ruleFormProblem,
  sharePercent,
} from './analytics';

describe('duration text', () => {
  it.each([
    [3599, '1h 0m'],
    [29, '<1m'],
    [0, '0m'],
    [5400, '1h 30m'],
    [30, '1m'],
    [3570, '1h 0m'],
    [-10, '0m'],
    [86_400, '24h 0m'],
  ])('%s seconds read %s', (seconds, text) => expect(durationText(seconds)).toBe(text));
});

describe('shares', () => {
  it.each([
    [1, 3, 33],
    [2, 3, 67],
    [50, 50, 100],
    [10, 0, 0],
  ])('%s of %s is %s%%', (part, total, share) => expect(sharePercent(part, total)).toBe(share));
});

describe('periods', () => {
  const now = new Date('2026-03-10T09:15:00Z');
  it.each([
    ['day', '2026-03-09T09:15:00.000Z'],
    ['week', '2026-03-03T09:15:00.000Z'],
    ['month', '2026-02-08T09:15:00.000Z'],
  ] as const)('%s starts at %s and ends now', (period, from) => {
    expect(periodWindow(period, now)).toEqual({ fromUtc: from, toUtc: now.toISOString() });
  });
});

describe('the rule form', () => {
  it.each([
    ['0', 0],
    [' 15 ', 15],
    ['-3', -3],
    ['abc', null],
    ['', null],
    ['1.5', null],
    ['1e3', null],
  ])('priority %j reads %s', (text, value) => expect(parsePriority(text)).toBe(value));

  it.each([
    ['a', '0', PATTERN_TOO_SHORT],
    ['  a  ', '0', PATTERN_TOO_SHORT],
    ['devenv', 'abc', PRIORITY_NOT_WHOLE],
    ['devenv', '10', null],
    [' ab ', '-1', null],
  ])('pattern %j with priority %j → %s', (pattern, priority, problem) => {
    expect(ruleFormProblem(pattern, priority)).toBe(problem);
  });
});

it.each([
  ['Productive', 'green'],
  ['Neutral', 'blue'],
  ['Unproductive', 'red'],
  ['Distracting', 'grey'],
])('category %s is %s', (category, tone) => expect(categoryTone(category)).toBe(tone));

it.each([
  [{ employee: 'Ava Moss', vm: 'ENG-WS-01' }, 'Ava Moss · ENG-WS-01'],
  [{ employee: ' ', vm: 'ENG-WS-02' }, 'ENG-WS-02'],
])('machine %j reads %s', (row, label) => expect(machineOptionLabel(row)).toBe(label));
