import { describe, expect, it } from 'vitest';
import { bulkDialog, jobFinishNotice, outcomeStep, previewStep } from './bulkDeletion';
import type { DeletionJob } from './types';

const preview = (count: number, extra = {}) => ({
  count,
  bytes: 2048,
  asOfUtc: '2024-05-01T10:00:00Z',
  ...extra,
});
const all = { title: 'Delete all recordings for Zer Ere', ids: 'all' as const };

describe('preview step', () => {
  it.each([
    ['recording', 0, { kind: 'nothing', notice: { tone: 'info', text: 'There is nothing to delete.' } }],
    [
      'screenshot',
      0,
      { kind: 'nothing', notice: { tone: 'info', text: 'There are no screenshots to delete there.' } },
    ],
    ['recording', 1, { kind: 'confirm' }],
  ] as const)('%s count %i', (noun, count, expected) => {
    expect(previewStep(noun, preview(count))).toEqual(expected);
  });
});

describe('confirmation dialog', () => {
  it.each([
    [1, 'Delete 1 recording', undefined, false],
    [24, 'Delete 24 recordings', undefined, false],
    [25, 'Delete 25 recordings', '25', false],
    [200, 'Delete 200 recordings', '200', false],
    [1201, 'Delete 1,201 recordings', '1201', true],
  ])('%i recordings: label, typed phrase, background note', (count, label, phrase, background) => {
    const d = bulkDialog('recording', all, preview(count), 'Zer Ere');
    expect(d.confirmLabel).toBe(label);
    expect(d.confirmPhrase).toBe(phrase);
    expect(d.description.includes('in the background')).toBe(background);
    expect(d.facts.map((f) => f.label)).toEqual(['Recordings', 'Employee', 'Storage freed']);
  });

  it('puts the caller fact first for screenshots and marks an estimated size', () => {
    const d = bulkDialog(
      'screenshot',
      { title: 'Delete all screenshots from a day', ids: 'all', fact: { label: 'Day', value: 'Wednesday' } },
      preview(201, { bytesEstimated: true }),
      'Zer Ere',
    );
    expect(d.facts).toEqual([
      { label: 'Day', value: 'Wednesday' },
      { label: 'Employee', value: 'Zer Ere' },
      { label: 'Screenshots', value: '201' },
      { label: 'Storage freed', value: '≈ 2.0 KB' },
    ]);
    expect(d.description).toMatch(/are kept\. .* with progress shown here\.$/);
    expect(d.confirmLabel).toBe('Delete 201 screenshots');
  });
});

describe('outcome step', () => {
  it.each([
    [
      'recording',
      { outcome: 'SelectionChanged', count: 3, message: 'Changed.' },
      { kind: 'changed', message: 'Changed.' },
    ],
    ['recording', { outcome: 'Queued', count: 300, jobId: 'j1' }, { kind: 'queued', jobId: 'j1' }],
    [
      'recording',
      { outcome: 'Deleted', count: 1, bytes: 1536 },
      { kind: 'done', notice: { tone: 'success', text: 'Deleted 1 recording · 1.5 KB freed.' } },
    ],
    [
      'screenshot',
      { outcome: 'Deleted', count: 2, bytes: 0 },
      { kind: 'done', notice: { tone: 'success', text: 'Deleted 2 screenshots.' } },
    ],
    [
      'screenshot',
      { outcome: 'Deleted', count: 2, bytes: 4096 },
      { kind: 'done', notice: { tone: 'success', text: 'Deleted 2 screenshots · 4.0 KB freed.' } },
    ],
    [
      'recording',
      { outcome: 'NothingToDelete', count: 0 },
      { kind: 'done', notice: { tone: 'success', text: 'There was nothing left to delete.' } },
    ],
  ] as const)('%s %j', (noun, outcome, expected) => {
    expect(outcomeStep(noun, outcome)).toEqual(expected);
  });
});

describe('job finish notice', () => {
  const job = (status: string, error: string | null = null): DeletionJob => ({
    id: 'j',
    status,
    processedItems: 120,
    totalItems: 250,
    bytesFreed: 3 * 1024 * 1024,
    scopeLabel: 'all',
    error,
  });
  it.each([
    ['recording', job('Completed'), 'success', 'Deleted 120 recordings · 3.0 MB freed.'],
    [
      'recording',
      job('Failed', 'disk error'),
      'error',
      'The background deletion stopped after 120 recordings: disk error. Nothing else was changed; you can run it again.',
    ],
    [
      'screenshot',
      job('Failed'),
      'error',
      'The background deletion stopped after 120 screenshots: unknown error. You can run it again.',
    ],
  ] as const)('%s %s', (noun, j, tone, text) => {
    expect(jobFinishNotice(noun, j)).toEqual({ tone, text });
  });
});
