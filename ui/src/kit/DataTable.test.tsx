import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { DataTable, type DataTableProps } from './DataTable';

interface Item {
  id: string;
  name: string;
}

function renderTable(over: Partial<DataTableProps<Item>> = {}) {
  return render(
    <DataTable<Item>
      label="Things"
      columns={['Name', 'Action']}
      rows={[]}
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
      {...over}
    />,
  );
}

const bodyRows = (): HTMLElement[] =>
  within(screen.getByRole('table', { name: 'Things' }))
    .getAllByRole('row')
    .slice(1);
const ITEMS = [
  { id: '1', name: 'One' },
  { id: '2', name: 'Two' },
];

describe('DataTable', () => {
  it.each<[string, Partial<DataTableProps<Item>>, string[]]>([
    ['rows', { rows: ITEMS }, ['OneAct on One', 'TwoAct on Two']],
    ['nothing read yet', { rows: null }, ['Loading things']],
    ['loading over rows', { rows: ITEMS, loading: true }, ['Loading things']],
    [
      'a failure over everything',
      { rows: ITEMS, loading: true, error: 'Database unavailable.' },
      ['Database unavailable.'],
    ],
    ['no rows', { rows: [] }, ['Nothing here']],
    ['no rows and no empty text', { rows: [], empty: null }, []],
  ])('shows %s', (_label, props, expected) => {
    renderTable(props);
    expect(screen.getAllByRole('columnheader').map((h) => h.textContent)).toEqual(['Name', 'Action']);
    expect(bodyRows().map((r) => r.textContent)).toEqual(expected);
  });

  it('marks the table busy while kept rows refresh', () => {
    renderTable({ rows: ITEMS, busy: true });
    expect(screen.getByRole('table', { name: 'Things' })).toHaveAttribute('aria-busy', 'true');
    expect(bodyRows()).toHaveLength(2);
  });

  it('makes openable rows reachable with Tab and opens them with Enter, not with Enter on their buttons', async () => {
    const user = userEvent.setup();
    const onRowOpen = vi.fn();
    renderTable({ rows: ITEMS, onRowOpen, rowLabel: (item) => `Open ${item.name}` });
    await user.tab();
    expect(screen.getByRole('row', { name: 'Open One' })).toHaveFocus();
    await user.keyboard('{Enter}');
    expect(onRowOpen).toHaveBeenLastCalledWith(ITEMS[0]);
    await user.tab();
    expect(screen.getByRole('button', { name: 'Act on One' })).toHaveFocus();
    await user.keyboard('{Enter}');
    await user.click(screen.getByRole('button', { name: 'Act on Two' }));
    expect(onRowOpen).toHaveBeenCalledTimes(1);
    await user.click(screen.getByText('Two'));
    expect(onRowOpen).toHaveBeenLastCalledWith(ITEMS[1]);
  });

  it('leaves plain rows out of the tab order', async () => {
    const user = userEvent.setup();
    renderTable({ rows: ITEMS });
    await user.tab();
    expect(screen.getByRole('button', { name: 'Act on One' })).toHaveFocus();
  });
});
