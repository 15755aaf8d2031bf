import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DataTable } from './DataTable';

interface Item {
  id: string;
  name: string;
}

const items = (n: number): Item[] =>
  Array.from({ length: n }, (_, i) => ({ id: `id-${i}`, name: `Item ${i}` }));

// jsdom lays nothing out: the scrolling box says it is 500 pixels high, so about ten 49-pixel rows fit.
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return this.hasAttribute('data-scroll-root') ? 500 : 0;
  });
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(1000);
});
afterEach(() => vi.restoreAllMocks());

function renderTable(rows: Item[]) {
  return render(
    <div data-scroll-root="" style={{ overflowY: 'auto' }}>
      <DataTable<Item>
        label="Things"
        columns={['Name', 'Action']}
        rows={rows}
        rowKey={(item) => item.id}
        loadingLabel="Loading things"
        empty="Nothing here"
        renderCells={(item) => (
          <>
            <td>{item.name}</td>
            <td>
              <button type="button">Act on {item.name}</button>
            </td>
          </>
        )}
      />
    </div>,
  );
}

describe('DataTable with many rows', { timeout: 30_000 }, () => {
  it('draws only the rows in view and gives the whole count and each row’s place', () => {
    renderTable(items(5000));
    const table = screen.getByRole('table', { name: 'Things' });
    expect(table).toHaveAttribute('aria-rowcount', '5001');
    const drawn = table.querySelectorAll('tbody tr[aria-rowindex]');
    expect(drawn.length).toBeGreaterThan(5);
    expect(drawn.length).toBeLessThan(40);
    expect(drawn[0]).toHaveAttribute('aria-rowindex', '2');
    expect(within(table).getByText('Item 0')).toBeInTheDocument();
    expect(within(table).queryByText('Item 4999')).toBeNull();
  });

  it('draws every row of a short list, with the same row count', () => {
    renderTable(items(12));
    const table = screen.getByRole('table', { name: 'Things' });
    expect(table).toHaveAttribute('aria-rowcount', '13');
    expect(table.querySelectorAll('tbody tr[aria-rowindex]')).toHaveLength(12);
  });

  // Reaching rows not drawn yet needs real scrolling: the end-to-end test of a large estate covers it.
  it('moves the focus to the same control of the next or previous row with the arrow keys', async () => {
    const user = userEvent.setup();
    renderTable(items(5000));
    screen.getByRole('button', { name: 'Act on Item 0' }).focus();
    await user.keyboard('{ArrowDown}{ArrowDown}');
    expect(screen.getByRole('button', { name: 'Act on Item 2' })).toHaveFocus();
    await user.keyboard('{ArrowUp}');
    expect(screen.getByRole('button', { name: 'Act on Item 1' })).toHaveFocus();
    await user.keyboard('{Home}');
    expect(screen.getByRole('button', { name: 'Act on Item 1' })).toHaveFocus();
  });
});
