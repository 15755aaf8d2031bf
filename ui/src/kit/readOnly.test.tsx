import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Button, IconButton } from './Button';
import { ReadOnlyRegion } from './readOnly';

function Controls() {
  return (
    <>
      <Button edits>Save</Button>
      <IconButton edits label="Delete" icon={null} />
      <Button>Refresh</Button>
    </>
  );
}

describe('read-only region', () => {
  it('disables only the controls that edit, and says why once', () => {
    const { rerender } = render(
      <ReadOnlyRegion readOnly>
        <Controls />
      </ReadOnlyRegion>,
    );
    expect(screen.getByRole('note')).toHaveTextContent('Read-only access');
    expect(screen.getByRole('button', { name: 'Save' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Delete' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Refresh' })).toBeEnabled();

    rerender(
      <ReadOnlyRegion readOnly={false}>
        <Controls />
      </ReadOnlyRegion>,
    );
    expect(screen.queryByRole('note')).toBeNull();
    expect(screen.getByRole('button', { name: 'Save' })).toBeEnabled();
    expect(screen.getByRole('button', { name: 'Delete' })).toBeEnabled();
  });
});
