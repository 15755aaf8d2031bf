import { useState } from 'react';
import type { ReactElement } from 'react';
import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NoticeStrip } from './NoticeStrip';
import type { Notice } from './NoticeStrip';

function Host({ initial }: { initial: Notice }): ReactElement {
  const [notice, setNotice] = useState<Notice | null>(initial);
  return (
    <>
      <button onClick={() => setNotice({ tone: 'success', text: 'Saved again.' })}>replace</button>
      <NoticeStrip notice={notice} onDismiss={() => setNotice(null)} />
    </>
  );
}

describe('NoticeStrip', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each([
    ['success', 'status'],
    ['info', 'status'],
  ] as const)('a %s notice is a %s and goes after 6 seconds', (tone, role) => {
    render(<Host initial={{ tone, text: 'Done.' }} />);
    expect(screen.getByRole(role)).toHaveTextContent('Done.');
    act(() => vi.advanceTimersByTime(5999));
    expect(screen.getByRole(role)).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole(role)).not.toBeInTheDocument();
  });

  it('an error notice is an alert and stays until dismissed', () => {
    render(<Host initial={{ tone: 'error', text: 'Failed to save.' }} />);
    act(() => vi.advanceTimersByTime(60_000));
    expect(screen.getByRole('alert')).toHaveTextContent('Failed to save.');
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it('a replacing notice gets its own full 6 seconds', () => {
    render(<Host initial={{ tone: 'success', text: 'Saved.' }} />);
    act(() => vi.advanceTimersByTime(4000));
    fireEvent.click(screen.getByRole('button', { name: 'replace' }));
    act(() => vi.advanceTimersByTime(4000));
    expect(screen.getByRole('status')).toHaveTextContent('Saved again.');
    act(() => vi.advanceTimersByTime(2000));
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
  });
});
