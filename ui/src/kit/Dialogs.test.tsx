import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ConfirmDialog } from './ConfirmDialog';
import { FormDialog } from './FormDialog';

describe('ConfirmDialog', () => {
  function setup(onConfirm: () => Promise<void>) {
    const onConfirmed = vi.fn();
    const onClose = vi.fn();
    render(
      <ConfirmDialog
        open
        title="Unlock workstation"
        subject="WS-014 · Jane Doe"
        body="The employee can sign in again at once."
        tone="primary"
        confirmLabel="Unlock"
        busyLabel="Unlocking…"
        onConfirm={onConfirm}
        onConfirmed={onConfirmed}
        onClose={onClose}
      />,
    );
    return { onConfirmed, onClose, user: userEvent.setup() };
  }

  it('runs the action with a busy label, locked against closing, then reports confirmed', async () => {
    let finish!: () => void;
    const { user, onConfirmed, onClose } = setup(() => new Promise<void>((resolve) => (finish = resolve)));
    expect(screen.getByRole('dialog', { name: 'Unlock workstation' })).toHaveTextContent('WS-014 · Jane Doe');
    await user.click(screen.getByRole('button', { name: 'Unlock' }));
    expect(screen.getByRole('button', { name: 'Unlocking…' })).toBeDisabled();
    await user.keyboard('{Escape}');
    expect(onClose).not.toHaveBeenCalled();
    finish();
    await vi.waitFor(() => expect(onConfirmed).toHaveBeenCalledTimes(1));
  });

  it('keeps the dialog open with "Action failed." for a failure without a message', async () => {
    const { user, onConfirmed } = setup(() => Promise.reject(new Error('')));
    await user.click(screen.getByRole('button', { name: 'Unlock' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Action failed.');
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(onConfirmed).not.toHaveBeenCalled();
  });
});

describe('FormDialog', () => {
  const fields = [
    { key: 'name', label: 'Name', required: true },
    { key: 'note', label: 'Note', multiline: true, placeholder: 'Why this rule exists' },
  ];

  it('needs the required field, hands over trimmed values and reports submitted', async () => {
    const user = userEvent.setup();
    const onSubmit = vi.fn(() => Promise.resolve());
    const onSubmitted = vi.fn();
    render(
      <FormDialog
        open
        title="Add rule"
        fields={fields}
        initialValues={{ note: 'kept' }}
        submitLabel="Add"
        busyLabel="Adding…"
        onSubmit={onSubmit}
        onSubmitted={onSubmitted}
        onClose={() => {}}
      />,
    );
    const submit = screen.getByRole('button', { name: 'Add' });
    expect(screen.getByRole('textbox', { name: /Note/ })).toHaveValue('kept');
    await user.type(screen.getByRole('textbox', { name: /Name/ }), '   ');
    expect(submit).toBeDisabled();
    await user.type(screen.getByRole('textbox', { name: /Name/ }), ' Block social  {Enter}');
    expect(onSubmit).toHaveBeenCalledWith({ name: 'Block social', note: 'kept' });
    await vi.waitFor(() => expect(onSubmitted).toHaveBeenCalledTimes(1));
  });

  it('shows the failure or "The change did not save." and stays open', async () => {
    const user = userEvent.setup();
    const onSubmit = vi
      .fn()
      .mockRejectedValueOnce(new Error('Name already exists.'))
      .mockRejectedValueOnce('');
    render(
      <FormDialog
        open
        title="Add rule"
        fields={fields}
        submitLabel="Add"
        busyLabel="Adding…"
        onSubmit={onSubmit}
        onSubmitted={() => {}}
        onClose={() => {}}
      />,
    );
    await user.type(screen.getByRole('textbox', { name: /Name/ }), 'x');
    await user.click(screen.getByRole('button', { name: 'Add' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Name already exists.');
    await user.click(screen.getByRole('button', { name: 'Add' }));
    expect(await screen.findByText('The change did not save.')).toBeInTheDocument();
    expect(screen.getByRole('dialog', { name: 'Add rule' })).toBeInTheDocument();
  });
});
