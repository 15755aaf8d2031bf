import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { DestructiveActionDialog } from './DestructiveActionDialog';

function deferred(): { promise: Promise<void>; resolve: () => void; reject: (e: unknown) => void } {
  let resolve!: () => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function setup(props: Partial<Parameters<typeof DestructiveActionDialog>[0]> = {}) {
  const onClose = vi.fn();
  const onConfirm = vi.fn(props.onConfirm ?? (() => undefined));
  render(
    <DestructiveActionDialog
      open
      title="Delete recordings"
      confirmLabel="Delete 250 recordings"
      facts={[
        { label: 'Recordings', value: '250' },
        { label: 'Size', value: '1.2 GB' },
      ]}
      description="The files are removed from the service."
      {...props}
      onConfirm={onConfirm}
      onClose={onClose}
    />,
  );
  return { onClose, onConfirm, user: userEvent.setup() };
}

describe('DestructiveActionDialog', () => {
  it('is an alert dialog named by its title, showing facts and text', () => {
    setup();
    const dialog = screen.getByRole('alertdialog', { name: 'Delete recordings' });
    expect(dialog).toHaveAccessibleDescription('The files are removed from the service.');
    expect(dialog).toHaveTextContent('Recordings250');
    expect(dialog).toHaveTextContent('Size1.2 GB');
  });

  it('enables confirm only when the trimmed phrase matches exactly', async () => {
    const { user, onConfirm } = setup({ confirmPhrase: '250' });
    const field = screen.getByRole('textbox');
    expect(field).toHaveFocus();
    expect(screen.getByText('250', { selector: 'strong' })).toBeInTheDocument();
    const confirm = screen.getByRole('button', { name: 'Delete 250 recordings' });
    expect(confirm).toBeDisabled();
    await user.type(field, '25');
    expect(confirm).toBeDisabled();
    await user.clear(field);
    await user.type(field, ' 250 ');
    expect(confirm).toBeEnabled();
    await user.click(confirm);
    expect(onConfirm).toHaveBeenCalledTimes(1);
  });

  it('cannot be closed while busy, then shows the failure and stays open', async () => {
    const work = deferred();
    const { user, onClose } = setup({ onConfirm: () => work.promise });
    await user.click(screen.getByRole('button', { name: 'Delete 250 recordings' }));

    const busyButton = screen.getByRole('button', { name: 'Deleting…' });
    expect(busyButton).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Cancel' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Close' })).toBeDisabled();
    await user.keyboard('{Escape}');
    await user.click(screen.getByTestId('dialog-scrim'));
    expect(onClose).not.toHaveBeenCalled();

    work.reject(new Error('Recording is locked.'));
    expect(await screen.findByRole('alert')).toHaveTextContent('Recording is locked.');
    expect(screen.getByRole('alertdialog')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Delete 250 recordings' })).toBeEnabled();
  });

  it.each([
    ['an error without a message', new Error('')],
    ['a thrown non-error', { status: 500 }],
  ])('shows the fallback for %s', async (_, failure) => {
    const { user } = setup({ onConfirm: () => Promise.reject(failure) });
    await user.click(screen.getByRole('button', { name: 'Delete 250 recordings' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('The deletion did not complete.');
  });

  it('closes by Escape, the scrim and the close button while idle', async () => {
    const { user, onClose } = setup();
    await user.keyboard('{Escape}');
    await user.click(screen.getByTestId('dialog-scrim'));
    await user.click(screen.getByRole('button', { name: 'Close' }));
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(4));
  });
});
