import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { ownRecord, renderInFrame } from '../test/renderInFrame';
import { api, makeToken, startServiceServer } from '../test/serviceServer';
import { setAccessToken } from '../service/token';
import type { ProfileTarget } from '../frame/profileMenu';
import { ProfileDialogs } from './ProfileDialogs';

const server = startServiceServer();
vi.setConfig({ testTimeout: 20_000 });

function open(target: ProfileTarget, over: Parameters<typeof renderInFrame>[1] = {}) {
  const onChoose = vi.fn();
  const onClose = vi.fn();
  const view = renderInFrame(
    <ProfileDialogs open={target} choice={1} onChoose={onChoose} onClose={onClose} />,
    over,
  );
  return { ...view, onChoose, onClose };
}

describe('password page', () => {
  it('shows every error at once and sends nothing until they are mended', async () => {
    const sent: unknown[] = [];
    server.use(
      http.post(api('/api/auth/change-password'), async ({ request }) => {
        sent.push(await request.json());
        return new HttpResponse(null, { status: 204 });
      }),
    );
    const user = userEvent.setup();
    const { frame } = open('password');
    await user.type(screen.getByLabelText('NEW PASSWORD'), 'Short1');
    await user.type(screen.getByLabelText('CONFIRM PASSWORD'), 'Short2');
    await user.click(screen.getByRole('button', { name: 'Update Password' }));
    expect(screen.getByText('Required')).toBeInTheDocument();
    expect(screen.getByText('Min 8 characters', { selector: 'span' })).toBeInTheDocument();
    expect(screen.getByText("Passwords don't match")).toBeInTheDocument();
    expect(sent).toEqual([]);
    expect(frame.estate.refresh).not.toHaveBeenCalled();

    // Typing in a field clears that field's error only.
    await user.type(screen.getByLabelText('CURRENT PASSWORD'), 'Old-pass-1');
    expect(screen.queryByText('Required')).toBeNull();
    expect(screen.getByText("Passwords don't match")).toBeInTheDocument();

    await user.clear(screen.getByLabelText('NEW PASSWORD'));
    await user.type(screen.getByLabelText('NEW PASSWORD'), 'New-pass-12');
    await user.clear(screen.getByLabelText('CONFIRM PASSWORD'));
    await user.type(screen.getByLabelText('CONFIRM PASSWORD'), 'New-pass-12');
    await user.click(screen.getByRole('button', { name: 'Update Password' }));
    expect(await screen.findByText('Password Updated!')).toBeInTheDocument();
    expect(
      screen.getByText(
        'Your password has been changed successfully. All other sessions have been terminated.',
      ),
    ).toBeInTheDocument();
    expect(sent).toEqual([{ currentPassword: 'Old-pass-1', newPassword: 'New-pass-12' }]);
    expect(frame.estate.refresh).toHaveBeenCalled();
  });

  it.each([
    ['the current password', 'The current password is incorrect.', 'CURRENT PASSWORD'],
    ['the form', 'The password needs at least one uppercase letter.', null],
  ])('shows a refusal under %s', async (_where, message, field) => {
    server.use(
      http.post(api('/api/auth/change-password'), () => HttpResponse.json({ message }, { status: 400 })),
    );
    const user = userEvent.setup();
    open('password');
    await user.type(screen.getByLabelText('CURRENT PASSWORD'), 'whatever');
    await user.type(screen.getByLabelText('NEW PASSWORD'), 'new-pass-12');
    await user.type(screen.getByLabelText('CONFIRM PASSWORD'), 'new-pass-12');
    await user.click(screen.getByRole('button', { name: 'Update Password' }));
    const shown = await screen.findByText(message);
    if (field) expect(screen.getByLabelText(field)).toHaveAccessibleDescription(message);
    else expect(shown.closest('[role="alert"]')).not.toBeNull();
    expect(screen.queryByText('Password Updated!')).toBeNull();
  });
});

describe('account dialog', () => {
  it('names its pages by their first word and chooses through the menu handler', async () => {
    const user = userEvent.setup();
    const { onChoose, onClose } = open('profile', {
      session: { me: ownRecord({ lastLoginUtc: null, status: 'Locked' }) },
    });
    const dialog = screen.getByRole('dialog');
    const nav = within(dialog).getByRole('navigation', { name: 'Account pages' });
    expect(
      within(nav)
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual(['View', 'Account', 'Change', 'Two-Factor', 'My', 'Security']);
    expect(within(dialog).getByText('Never')).toBeInTheDocument();
    expect(within(dialog).getByText('locked')).toBeInTheDocument();
    await user.click(within(nav).getByRole('button', { name: 'Two-Factor' }));
    expect(onChoose).toHaveBeenCalledWith('twoFactor');
    await user.click(within(dialog).getByRole('button', { name: 'Close' }));
    expect(onClose).toHaveBeenCalled();
  });

  it('lists the own ten newest events, asking by the subject of the token', async () => {
    setAccessToken(makeToken({ sub: 'adm-7', role: 'SuperAdministrator' }));
    let asked = '';
    server.use(
      http.get(api('/api/audit-events'), ({ request }) => {
        asked = new URL(request.url).search;
        return HttpResponse.json({
          items: [
            {
              id: 'e1',
              utcTimestamp: '2026-03-01T10:00:00Z',
              eventType: 'PasswordChanged',
              result: 'Success',
              sourceAddress: '10.0.0.5',
            },
            { id: 'e2', utcTimestamp: '2026-03-01T09:00:00Z', eventType: null, result: 'Failure' },
          ],
          totalCount: 2,
        });
      }),
    );
    open('activity');
    expect(await screen.findByText('Success · 10.0.0.5')).toBeInTheDocument();
    expect(screen.getByText('Event')).toBeInTheDocument();
    expect(new URLSearchParams(asked).get('actorId')).toBe('adm-7');
    expect(new URLSearchParams(asked).get('pageSize')).toBe('10');
  });

  it('says so when the signed-in administrator cannot be identified', () => {
    open('activity');
    expect(screen.getByText('Could not identify the signed-in administrator.')).toBeInTheDocument();
  });
});

describe('picture control', () => {
  it('refuses a file that is not an image, and removes the picture through the frame', async () => {
    let sent: unknown = 'nothing';
    const updated = ownRecord({ avatarUrl: null });
    server.use(
      http.put(api('/api/administrators/me/avatar'), async ({ request }) => {
        sent = await request.json();
        return HttpResponse.json(updated);
      }),
    );
    const user = userEvent.setup({ applyAccept: false });
    const { frame } = open('profile', {
      session: { me: ownRecord({ avatarUrl: 'data:image/png;base64,iVBORw0KGgo=' }) },
    });
    await user.upload(
      screen.getByLabelText('Profile photo file'),
      new File(['hi'], 'notes.txt', { type: 'text/plain' }),
    );
    expect(screen.getByRole('alert')).toHaveTextContent('Please choose an image file.');
    expect(sent).toBe('nothing');

    await user.click(screen.getByRole('button', { name: 'Remove' }));
    await waitFor(() => expect(frame.session.setOwnRecord).toHaveBeenCalledWith(updated));
    expect(sent).toEqual({ avatarUrl: null });
  });
});

describe('two-factor dialog', () => {
  it('enrols: shows the key in fours, verifies only from six characters, then shows the codes once', async () => {
    let enabled = false;
    server.use(
      http.get(api('/api/auth/mfa/status'), () =>
        HttpResponse.json({ enabled, recoveryCodesRemaining: enabled ? 2 : 0 }),
      ),
      http.post(api('/api/auth/mfa/enroll/begin'), () => HttpResponse.json({ secret: 'JBSWY3DPEHPK3PXPAB' })),
      http.post(api('/api/auth/mfa/enroll/confirm'), async ({ request }) => {
        const { code } = (await request.json()) as { code: string };
        if (code !== '123456')
          return HttpResponse.json({ message: 'That code is not correct.' }, { status: 400 });
        enabled = true;
        return HttpResponse.json({ recoveryCodes: ['aaaa-1111', 'bbbb-2222'] });
      }),
    );
    const writeText = vi.fn(async () => {});
    const user = userEvent.setup();
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    open('twoFactor');
    expect(await screen.findByText('Not enabled')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Enable two-factor authentication' }));
    expect(await screen.findByText('JBSW Y3DP EHPK 3PXP AB')).toBeInTheDocument();
    expect(screen.getByRole('img', { name: 'QR code of the setup key' })).toBeInTheDocument();

    const code = screen.getByLabelText('Verification code');
    expect(code).toHaveFocus();
    const verify = screen.getByRole('button', { name: 'Verify & enable' });
    await user.type(code, '12345');
    expect(verify).toBeDisabled();
    await user.type(code, '7');
    expect(verify).toBeEnabled();
    await user.click(verify);
    expect(await screen.findByRole('alert')).toHaveTextContent('That code is not correct.');

    await user.clear(code);
    await user.type(code, ' 123456 ');
    await user.click(verify);
    expect(await screen.findByText('Save your recovery codes')).toBeInTheDocument();
    expect(screen.getByText(/aaaa-1111/)).toBeInTheDocument();
    expect(screen.queryByText('Enabled')).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Copy all' }));
    expect(writeText).toHaveBeenCalledWith('aaaa-1111\nbbbb-2222');
    expect(await screen.findByRole('button', { name: 'Copied' })).toBeInTheDocument();
  });

  it('takes a recovery code with letters in the current-code field and disables', async () => {
    let enabled = true;
    const sent: unknown[] = [];
    server.use(
      http.get(api('/api/auth/mfa/status'), () => HttpResponse.json({ enabled, recoveryCodesRemaining: 1 })),
      http.post(api('/api/auth/mfa/disable'), async ({ request }) => {
        sent.push(await request.json());
        enabled = false;
        return new HttpResponse(null, { status: 204 });
      }),
    );
    const user = userEvent.setup();
    open('twoFactor');
    expect(await screen.findByText(/1 recovery code left/)).toBeInTheDocument();
    const current = screen.getByLabelText('Current code (from your app or a recovery code)');
    expect(current).not.toHaveAttribute('inputmode');
    expect(screen.getByRole('button', { name: 'Disable' })).toBeDisabled();
    await user.type(current, ' abcd-ef12 ');
    await user.click(screen.getByRole('button', { name: 'Disable' }));
    expect(await screen.findByText('Not enabled')).toBeInTheDocument();
    expect(sent).toEqual([{ code: 'abcd-ef12' }]);
  });
});
