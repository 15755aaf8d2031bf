import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import type { ReactElement } from 'react';
import { describe, expect, it } from 'vitest';
import { CapabilityDetailDialog } from './CapabilityDetailDialog';
import { DISCLOSURE_ROWS } from './disclosure';

function Harness({ label, enabled }: { label: string; enabled: boolean }): ReactElement {
  const row = DISCLOSURE_ROWS.find((r) => r.label === label)!;
  const [open, setOpen] = useState(true);
  return <CapabilityDetailDialog row={open ? { ...row, enabled } : null} onClose={() => setOpen(false)} />;
}

describe('capability detail dialog', () => {
  it('shows the state, the lock, the configuration pairs and the note, and closes', async () => {
    const user = userEvent.setup();
    render(<Harness label="Audio (Listen & Talk)" enabled />);
    const dialog = screen.getByRole('dialog', { name: 'Audio (Listen & Talk)' });
    expect(within(dialog).getByText('Enabled')).toBeVisible();
    expect(within(dialog).getByText('POLICY LOCKED')).toBeVisible();
    expect(within(dialog).getByText('CONFIGURATION')).toBeVisible();
    expect(within(dialog).getByText('Machine audio output (loopback) — never its microphone')).toBeVisible();
    await user.click(within(dialog).getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('reads "Enabled and Required" for the employee notice', () => {
    render(<Harness label="Employee Monitoring Notice" enabled />);
    expect(screen.getByText('Enabled and Required')).toBeVisible();
  });
});
