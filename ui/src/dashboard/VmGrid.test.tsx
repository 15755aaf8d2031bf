import { render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { workstationRow } from '../test/rows';
import { VmGrid } from './VmGrid';

// jsdom lays nothing out: the scrolling box says it is 900 pixels high.
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return this.hasAttribute('data-scroll-root') ? 900 : 0;
  });
});
afterEach(() => vi.restoreAllMocks());

const rows = (n: number) =>
  Array.from({ length: n }, (_, i) => workstationRow(`vm-${i}`, { vm: `WS-${i}`, employee: `Person ${i}` }));

function renderGrid(n: number) {
  return render(
    <div data-scroll-root="">
      <VmGrid rows={rows(n)} search="" onView={() => {}} />
    </div>,
  );
}

describe('VmGrid', () => {
  it('draws the cards of a large estate a few lines at a time, each telling its place in the list', () => {
    renderGrid(2000);
    const items = within(screen.getByRole('list')).getAllByRole('listitem');
    expect(items.length).toBeGreaterThan(0);
    expect(items.length).toBeLessThan(30);
    expect(items[0]).toHaveAttribute('aria-posinset', '1');
    expect(items[0]).toHaveAttribute('aria-setsize', '2000');
  });

  it('draws every card of a small estate', () => {
    renderGrid(30);
    expect(within(screen.getByRole('list')).getAllByRole('listitem')).toHaveLength(30);
  });
});
