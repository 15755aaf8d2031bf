import { render, screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { workstationRow } from '../test/rows';
import type { WorkstationStatus } from '../workstations/types';
import { OrvinPanel } from './OrvinPanel';

const figure = (label: string): string | null | undefined =>
  screen.getByText(label, { selector: 'dt' }).nextElementSibling?.textContent;

describe('Orvin AI panel', () => {
  it('with no machine says there is nothing to report and shows zeros', () => {
    render(<OrvinPanel rows={[]} onClose={() => {}} />);
    expect(screen.getByText('No VMs are enrolled yet, so there is nothing to report.')).toBeVisible();
    expect([
      figure('Connected VMs'),
      figure('Offline'),
      figure('Need attention'),
      figure('Total enrolled'),
    ]).toEqual(['0 / 0', '0', '0', '0']);
  });

  it('counts the estate and lists at most six observations', () => {
    const statuses: WorkstationStatus[] = [
      'connected',
      'offline',
      'error',
      'agentStopped',
      'updateRequired',
      'reconnecting',
      'connecting',
    ];
    render(
      <OrvinPanel rows={statuses.map((s, i) => workstationRow(`m${i}`, { status: s }))} onClose={() => {}} />,
    );
    expect([
      figure('Connected VMs'),
      figure('Offline'),
      figure('Need attention'),
      figure('Total enrolled'),
    ]).toEqual(['1 / 7', '1', '3', '7']);
    const observations = within(screen.getByRole('region', { name: 'Observations' })).getAllByRole(
      'listitem',
    );
    expect(observations).toHaveLength(6);
    expect(observations[0]).toHaveTextContent('1 of 7 VMs is currently connected and available.');
    expect(screen.queryByText(/nothing to report/)).toBeNull();
  });
});
