import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { StatusBadge } from './StatusBadge';
import { WorkstationCard } from './WorkstationCard';
import { workstationRow } from '../test/rows';
import type { WorkstationRow } from './types';

const ROW: WorkstationRow = workstationRow('vm-1', {
  employee: 'Jane Doe',
  initials: 'JD',
  dept: 'Finance',
  vm: 'FIN-LAPTOP-07',
  vmId: 'WS-007',
  ip: '100.64.0.7',
  agent: '3.2.1',
  cpu: 80.6,
  ram: 82,
  lastSeen: '02/03/2026, 09:15:00',
});

function card(overrides: Partial<WorkstationRow> = {}) {
  const onView = vi.fn();
  render(<WorkstationCard row={{ ...ROW, ...overrides }} onView={onView} />);
  return { onView, card: screen.getByRole('article', { name: 'Jane Doe · FIN-LAPTOP-07' }) };
}

describe('WorkstationCard', () => {
  it('shows live figures at 80/60 for a connected machine and opens the viewer', async () => {
    const { onView, card: article } = card();
    expect(within(article).getByRole('meter', { name: 'CPU' })).toHaveAttribute(
      'aria-valuetext',
      '81%, High',
    );
    expect(within(article).getByRole('meter', { name: 'RAM' })).toHaveAttribute(
      'aria-valuetext',
      '82%, High',
    );
    // An unreported figure is no meter (a meter without a value is broken for assistive technology);
    // its text says so instead.
    expect(within(article).queryByRole('meter', { name: 'NET' })).not.toBeInTheDocument();
    expect(within(article).getByTitle('Not reported by the agent')).toHaveAttribute('aria-hidden', 'true');
    expect(article).toHaveTextContent('NET—Not reported');
    expect(article).toHaveTextContent('— Connection');
    await userEvent.setup().click(within(article).getByRole('button', { name: 'View' }));
    expect(onView).toHaveBeenCalledWith(expect.objectContaining({ id: 'vm-1' }));
  });

  it('dims an offline machine, disables its button with the status label and tells when it was last seen', () => {
    const { card: article } = card({ status: 'offline' });
    expect(article.className).toMatch(/dimmed/);
    expect(within(article).getByRole('button', { name: 'Offline' })).toBeDisabled();
    expect(article).toHaveTextContent('Last seen: 02/03/2026, 09:15:00');
    expect(within(article).queryByRole('meter')).not.toBeInTheDocument();
  });

  it.each([
    ['agentStopped', 'Agent stopped', 'Agent Stopped'],
    ['updateRequired', 'Update required', 'Update Required'],
    ['error', 'Agent error', 'Error'],
  ] as const)('%s says "%s" and its button reads "%s"', (status, line, button) => {
    const { card: article } = card({ status });
    expect(article).toHaveTextContent(line);
    expect(within(article).getByRole('button', { name: button })).toBeDisabled();
  });

  it.each([
    ['connecting', 'Establishing secure connection…'],
    ['reconnecting', 'Reconnecting…'],
  ] as const)('%s shows "%s", is not dimmed and cannot be viewed', (status, line) => {
    const { card: article } = card({ status });
    expect(article).toHaveTextContent(line);
    expect(article.className).not.toMatch(/dimmed/);
    expect(
      within(article).getByRole('button', { name: status === 'connecting' ? 'Connecting' : 'Reconnecting' }),
    ).toBeDisabled();
  });

  it('labels the capture state, with the detail as its tooltip', () => {
    const { card: article } = card({ captureState: 'CaptureFailed', captureDetail: 'No display attached' });
    expect(within(article).getByText('Capture failed').closest('[title]')).toHaveAttribute(
      'title',
      'No display attached',
    );
  });
});

describe('StatusBadge', () => {
  it.each([
    ['connecting', true],
    ['reconnecting', true],
    ['connected', false],
    ['offline', false],
  ] as const)('%s pulses: %s', (status, pulses) => {
    const { container } = render(<StatusBadge status={status} />);
    expect(container.querySelector('[data-pulse="true"]') !== null).toBe(pulses);
  });
});
