import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Button, IconButton } from './Button';
import { Select, TextArea, TextField } from './Field';
import { failureText } from './failure';

describe('Button and IconButton', () => {
  it('a busy button is disabled, marked busy and shows its busy label', () => {
    render(
      <Button busy busyLabel="Saving…">
        Save
      </Button>,
    );
    const button = screen.getByRole('button', { name: 'Saving…' });
    expect(button).toBeDisabled();
    expect(button).toHaveAttribute('aria-busy', 'true');
    expect(button).toHaveAttribute('type', 'button');
  });

  it('an icon button is named by its label', () => {
    render(<IconButton label="Open navigation menu" icon={<svg />} />);
    expect(screen.getByRole('button', { name: 'Open navigation menu' })).toBeInTheDocument();
  });
});

describe('fields', () => {
  it('label the control and describe it by its error or hint', () => {
    render(
      <>
        <TextField
          label="Tailscale address"
          error="Enter a full IPv4 address."
          hint="Ignored while in error"
        />
        <TextArea label="Note" hint="Shown to the employee." />
        <Select
          label="Department"
          placeholder="Select a department"
          options={[{ value: 'IT', label: 'IT' }]}
          defaultValue=""
        />
      </>,
    );
    const address = screen.getByRole('textbox', { name: 'Tailscale address' });
    expect(address).toBeInvalid();
    expect(address).toHaveAccessibleDescription('Enter a full IPv4 address.');
    expect(screen.getByRole('textbox', { name: 'Note' })).toHaveAccessibleDescription(
      'Shown to the employee.',
    );
    const select = screen.getByRole('combobox', { name: 'Department' });
    expect(select).toHaveDisplayValue('Select a department');
  });
});

describe('failureText', () => {
  it.each([
    [new Error('Recording is locked.'), 'Recording is locked.'],
    [new Error(''), 'fallback'],
    ['Archive folder is not writable.', 'Archive folder is not writable.'],
    ['  ', 'fallback'],
    [{ message: 'From a plain object' }, 'From a plain object'],
    [{ status: 500 }, 'fallback'],
    [null, 'fallback'],
    [undefined, 'fallback'],
  ])('%j gives %j', (failure, text) => {
    expect(failureText(failure, 'fallback')).toBe(text);
  });
});
