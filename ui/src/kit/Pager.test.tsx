import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { Pager, pagerRangeText } from './Pager';
import type { PagerProps } from './Pager';

function setup(props: Partial<PagerProps> = {}) {
  const onPageChange = vi.fn();
  const result = render(
    <Pager
      noun="recordings"
      position="top"
      page={1}
      pageSize={100}
      total={1234}
      onPageChange={onPageChange}
      {...props}
    />,
  );
  return { onPageChange, user: userEvent.setup(), ...result };
}

describe('Pager', () => {
  it.each([
    [0, 100],
    [100, 100],
  ])('is hidden for %i rows at page size %i', (total, pageSize) => {
    setup({ total, pageSize });
    expect(screen.queryByRole('navigation')).not.toBeInTheDocument();
  });

  it('names the strip, marks the current page and writes the grouped range', () => {
    setup({ page: 2, position: 'bottom' });
    const nav = screen.getByRole('navigation', { name: 'recordings pages (bottom)' });
    expect(within(nav).getByRole('button', { name: 'Page 2' })).toHaveAttribute('aria-current', 'page');
    expect(within(nav).getByRole('button', { name: 'Page 1' })).not.toHaveAttribute('aria-current');
    expect(nav).toHaveTextContent('101–200 of 1,234 recordings · page 2 of 13');
  });

  it('moves by Previous, Next and page buttons, and ignores the current page', async () => {
    const { user, onPageChange } = setup({ page: 2 });
    await user.click(screen.getByRole('button', { name: 'Previous' }));
    await user.click(screen.getByRole('button', { name: 'Next' }));
    await user.click(screen.getByRole('button', { name: 'Page 13' }));
    await user.click(screen.getByRole('button', { name: 'Page 2' }));
    expect(onPageChange.mock.calls).toEqual([[1], [3], [13]]);
  });

  it('disables Previous on the first page, Next on the last, and everything while busy', () => {
    const { rerender, onPageChange } = setup({ page: 1 });
    expect(screen.getByRole('button', { name: 'Previous' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Next' })).toBeEnabled();
    rerender(
      <Pager
        noun="recordings"
        position="top"
        page={13}
        pageSize={100}
        total={1234}
        onPageChange={onPageChange}
      />,
    );
    expect(screen.getByRole('button', { name: 'Next' })).toBeDisabled();
    expect(screen.getByText(/1,201–1,234 of 1,234/)).toBeInTheDocument();
    rerender(
      <Pager
        noun="recordings"
        position="top"
        page={5}
        pageSize={100}
        total={1234}
        busy
        onPageChange={onPageChange}
      />,
    );
    screen.getAllByRole('button').forEach((button) => expect(button).toBeDisabled());
  });

  it('writes the range of a last, partial page', () => {
    expect(pagerRangeText(3, 200, 450, 'machines')).toBe('401–450 of 450 machines · page 3 of 3');
  });
});
