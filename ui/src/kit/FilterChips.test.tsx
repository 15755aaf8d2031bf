import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { FilterChips } from './FilterChips';

const CHIPS = [
  { value: 'all', label: 'All', tone: 'blue' as const },
  { value: 'ok', label: 'Passed', tone: 'green' as const },
  { value: 'other', label: 'Other' },
];

describe('FilterChips', () => {
  it('names the group and presses only the chip whose value is current', () => {
    render(<FilterChips label="Outcome" chips={CHIPS} value="ok" onSelect={() => {}} />);
    const group = screen.getByRole('group', { name: 'Outcome' });
    const buttons = within(group).getAllByRole('button');
    expect(buttons.map((b) => b.textContent)).toEqual(['All', 'Passed', 'Other']);
    expect(within(group).getByRole('button', { name: 'Passed' })).toHaveAttribute('aria-pressed', 'true');
    expect(within(group).getByRole('button', { name: 'All' })).toHaveAttribute('aria-pressed', 'false');
    expect(within(group).getByRole('button', { name: 'Other' })).toHaveAttribute('aria-pressed', 'false');
    expect(within(group).getByRole('button', { name: 'Other' })).toHaveAttribute('data-tone', 'grey');
  });

  it('presses none when the value matches no chip', () => {
    render(<FilterChips label="Outcome" chips={CHIPS} value={null} onSelect={() => {}} />);
    for (const b of screen.getAllByRole('button')) expect(b).toHaveAttribute('aria-pressed', 'false');
  });

  it('calls onSelect with the clicked chip value, also for the pressed chip', async () => {
    const onSelect = vi.fn();
    const user = userEvent.setup();
    render(<FilterChips label="Outcome" chips={CHIPS} value="all" onSelect={onSelect} />);
    await user.click(screen.getByRole('button', { name: 'Other' }));
    expect(onSelect).toHaveBeenLastCalledWith('other');
    await user.click(screen.getByRole('button', { name: 'All' }));
    expect(onSelect).toHaveBeenLastCalledWith('all');
    expect(onSelect).toHaveBeenCalledTimes(2);
  });
});
