import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { Button } from './Button';
import { SelectionBar } from './SelectionBar';
import { SelectionCheckbox } from './SelectionCheckbox';

describe('SelectionBar', () => {
  it('is absent with nothing selected', () => {
    render(<SelectionBar count={0} noun="recording" onClear={() => {}} />);
    expect(screen.queryByRole('region', { name: 'Selection' })).not.toBeInTheDocument();
  });

  it.each([
    [1, undefined, '1 recording selected'],
    [3, undefined, '3 recordings selected'],
    [2, 1536, '2 recordings selected · 1.5 KB'],
  ])('with %i rows and %s bytes reads "%s"', (count, bytes, text) => {
    render(
      <SelectionBar
        count={count}
        noun="recording"
        bytes={bytes}
        onClear={() => {}}
        onDeleteSelected={() => {}}
      />,
    );
    expect(screen.getByRole('region', { name: 'Selection' })).toHaveTextContent(text);
  });

  it('clears, deletes, or shows the caller’s own buttons instead of "Delete selected"', async () => {
    const user = userEvent.setup();
    const onClear = vi.fn();
    const onDeleteSelected = vi.fn();
    const { rerender } = render(
      <SelectionBar count={2} noun="screenshot" onClear={onClear} onDeleteSelected={onDeleteSelected} />,
    );
    await user.click(screen.getByRole('button', { name: 'Clear' }));
    await user.click(screen.getByRole('button', { name: 'Delete selected' }));
    expect(onClear).toHaveBeenCalledTimes(1);
    expect(onDeleteSelected).toHaveBeenCalledTimes(1);

    rerender(
      <SelectionBar count={2} noun="screenshot" onClear={onClear} actions={<Button>Download</Button>} />,
    );
    expect(screen.getByRole('button', { name: 'Download' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Delete selected' })).not.toBeInTheDocument();
  });
});

describe('SelectionCheckbox', () => {
  it('shows the mixed state and selects all from it, without clicking the row beneath', async () => {
    const user = userEvent.setup();
    const onRow = vi.fn();
    const onCheckedChange = vi.fn();
    render(
      <table>
        <tbody>
          <tr onClick={onRow}>
            <td>
              <SelectionCheckbox
                label="Select all recordings"
                checked="mixed"
                onCheckedChange={onCheckedChange}
              />
            </td>
          </tr>
        </tbody>
      </table>,
    );
    const box = screen.getByRole('checkbox', { name: 'Select all recordings' });
    expect(box).toHaveAttribute('aria-checked', 'mixed');
    await user.click(box);
    expect(onCheckedChange).toHaveBeenCalledWith(true);
    expect(onRow).not.toHaveBeenCalled();
  });

  it('toggles a checked box off', async () => {
    const user = userEvent.setup();
    const onCheckedChange = vi.fn();
    render(<SelectionCheckbox label="Select WS-01" checked onCheckedChange={onCheckedChange} />);
    expect(screen.getByRole('checkbox', { name: 'Select WS-01' })).toBeChecked();
    await user.click(screen.getByRole('checkbox'));
    expect(onCheckedChange).toHaveBeenCalledWith(false);
  });
});
