import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import { AUTO_CLOSE_MS, AddVmWizard } from './AddVmWizard';

const server = startServiceServer();

async function fill(
  user: ReturnType<typeof userEvent.setup>,
  field: HTMLElement,
  text: string,
): Promise<void> {
  await user.click(field);
  await user.paste(text);
}
const DEPARTMENTS = ['Engineering', 'Design', 'QA'];

function open(overrides: Partial<Parameters<typeof AddVmWizard>[0]> = {}) {
  const props = {
    open: true,
    departments: DEPARTMENTS,
    onClose: vi.fn(),
    onRegistered: vi.fn(),
    ...overrides,
  };
  render(<AddVmWizard {...props} />);
  return props;
}

async function fillToReview(user: ReturnType<typeof userEvent.setup>): Promise<void> {
  await fill(user, screen.getByRole('textbox', { name: 'FULL NAME' }), 'Jane Smith');
  await fill(user, screen.getByRole('textbox', { name: 'WORK EMAIL' }), 'jane@corp.example');
  await user.selectOptions(screen.getByLabelText('DEPARTMENT'), 'Design');
  await user.click(screen.getByRole('button', { name: 'Continue →' }));
  await fill(user, screen.getByRole('textbox', { name: 'VM NAME' }), 'DES-WS-04 ');
  await fill(user, screen.getByRole('textbox', { name: 'TAILSCALE IP' }), '100.64.1.');
  await user.click(screen.getByRole('button', { name: 'Continue →' }));
}

describe('registration wizard', { timeout: 20000 }, () => {
  it('checks each step, clears an error on edit and keeps values on Back', async () => {
    const user = userEvent.setup({ delay: null });
    const props = open();
    expect(screen.getByRole('button', { name: 'Cancel' })).toBeVisible();
    await user.click(screen.getByRole('button', { name: 'Continue →' }));
    expect(screen.getByText('Employee name is required')).toBeVisible();
    expect(screen.getByText('Valid email is required')).toBeVisible();
    expect(screen.getByRole('textbox', { name: 'FULL NAME' })).toHaveAttribute('aria-invalid', 'true');

    await fill(user, screen.getByRole('textbox', { name: 'FULL NAME' }), 'J');
    expect(screen.queryByText('Employee name is required')).toBeNull();
    expect(screen.getByText('Valid email is required')).toBeVisible();
    await fill(user, screen.getByRole('textbox', { name: 'WORK EMAIL' }), 'no-at-sign');
    await user.click(screen.getByRole('button', { name: 'Continue →' }));
    expect(screen.getByText('Valid email is required')).toBeVisible();
    await fill(user, screen.getByRole('textbox', { name: 'WORK EMAIL' }), '@corp.example');
    await user.click(screen.getByRole('button', { name: 'Continue →' }));

    expect(screen.getByRole('textbox', { name: 'VM NAME' })).toHaveAttribute(
      'placeholder',
      'Engineering-WorkStation-XX',
    );
    expect(screen.getByLabelText('AGENT VERSION')).toHaveValue('2.4.1');
    await fill(user, screen.getByRole('textbox', { name: 'TAILSCALE IP' }), '100.128.0.1');
    await user.click(screen.getByRole('button', { name: 'Continue →' }));
    expect(screen.getByText('VM name is required')).toBeVisible();
    expect(screen.getByText('Must be a valid Tailscale IP (100.64.0.0 – 100.127.255.255)')).toBeVisible();

    await user.click(screen.getByRole('button', { name: '← Back' }));
    expect(screen.getByRole('textbox', { name: 'FULL NAME' })).toHaveValue('J');
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(props.onClose).toHaveBeenCalled();
  });

  it('reviews, sends the request as typed, refreshes at once and closes itself 2 s later', async () => {
    let body: unknown;
    server.use(
      http.post(api('/api/vms'), async ({ request }) => {
        body = await request.json();
        return HttpResponse.json({ id: 'new' }, { status: 201 });
      }),
    );
    const user = userEvent.setup({ delay: null });
    const props = open();
    await fillToReview(user);

    expect(screen.getByText('REVIEW & CONFIRM')).toBeVisible();
    expect(screen.getByText('JS')).toBeVisible();
    expect(screen.getByText('jane@corp.example · Design')).toBeVisible();
    expect(screen.getByText('Connecting (awaiting agent)')).toBeVisible();

    await user.click(screen.getByRole('button', { name: 'Add VM' }));
    expect(await screen.findByText('VM Added Successfully!')).toBeVisible();
    const doneAt = Date.now();
    expect(
      screen.getByText(
        'DES-WS-04 has been registered. It will appear as Connecting until the agent comes online.',
      ),
    ).toBeVisible();
    expect(screen.queryByRole('list', { name: 'Steps' })).toBeNull();
    expect(props.onRegistered).toHaveBeenCalledTimes(1);
    expect(props.onClose).not.toHaveBeenCalled();
    await vi.waitFor(() => expect(props.onClose).toHaveBeenCalled(), { timeout: AUTO_CLOSE_MS + 3000 });
    expect(Date.now() - doneAt).toBeGreaterThanOrEqual(AUTO_CLOSE_MS - 100);
    expect(body).toEqual({
      name: 'DES-WS-04 ',
      employeeName: 'Jane Smith',
      department: 'Design',
      operatingSystem: 'Windows 11 Pro',
      tailscaleAddress: '100.64.1.',
      agentVersion: '2.4.1',
      displays: [],
    });
  });

  it('shows a failed registration on the review step and can send again', async () => {
    let calls = 0;
    let release: () => void = () => {};
    server.use(
      http.post(api('/api/vms'), async () => {
        calls++;
        if (calls === 1)
          return HttpResponse.json(
            { message: 'A VM named "DES-WS-04" is already registered.' },
            { status: 409 },
          );
        await new Promise<void>((r) => (release = r));
        return new HttpResponse('{broken', { status: 500 });
      }),
    );
    const user = userEvent.setup({ delay: null });
    const props = open();
    await fillToReview(user);
    await user.click(screen.getByRole('button', { name: 'Add VM' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'A VM named "DES-WS-04" is already registered.',
    );

    await user.click(screen.getByRole('button', { name: 'Add VM' }));
    const busy = await screen.findByRole('button', { name: 'Adding VM…' });
    expect(busy).toBeDisabled();
    release();
    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to register virtual machine.');
    expect(screen.getByText('REVIEW & CONFIRM')).toBeVisible();
    expect(props.onRegistered).not.toHaveBeenCalled();
  });
});
