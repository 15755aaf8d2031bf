import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { hasEmployeeToken, setEmployeeToken } from '../service/employeeClient';
import { api, startServiceServer } from '../test/serviceServer';
import { EmployeePortal } from './EmployeePortal';
import { passwordChoiceError } from './PasswordChoice';
import { quietWorkspace } from '../test/workspaceHandlers';

const server = startServiceServer();
vi.setConfig({ testTimeout: 20_000 });

type Body = Record<string, unknown>;

const profile = (mustChangePassword: boolean): Body => ({
  displayName: 'Eve Example',
  email: 'eve@example.com',
  jobTitle: '',
  avatarUrl: null,
  status: 'Active',
  mustChangePassword,
});

function renderPortal(): { navigate: ReturnType<typeof vi.fn>; user: ReturnType<typeof userEvent.setup> } {
  const navigate = vi.fn();
  const user = userEvent.setup();
  render(<EmployeePortal navigate={navigate} />);
  return { navigate, user };
}

async function expectMessage(role: 'alert' | 'status', text: string): Promise<void> {
  await waitFor(() => expect(screen.getByRole(role)).toHaveTextContent(text));
}

// The workspace asks for unread replies, its break and its panels' data as soon as it shows.
beforeEach(() => server.use(...quietWorkspace));

afterEach(() => {
  setEmployeeToken(null);
  window.history.replaceState(null, '', '/');
});

describe('employee portal gate', () => {
  it('shows the reset screen for a reset link even when an employee is signed in', () => {
    setEmployeeToken('held');
    window.history.replaceState(null, '', '/employee?reset=tok123');
    renderPortal();
    expect(screen.getByRole('heading', { name: 'Set a new password' })).toBeInTheDocument();
  });

  it('loads the profile of a held token, then asks for a new password when it must change', async () => {
    setEmployeeToken('held');
    server.use(http.get(api('/api/employee/me'), () => HttpResponse.json(profile(true))));
    renderPortal();
    expect(screen.getByRole('status')).toHaveTextContent('Loading…');
    expect(await screen.findByRole('heading', { name: 'Choose your password' })).toBeInTheDocument();
    expect(screen.getByLabelText('Temporary password')).toHaveFocus();
  });

  it('signs out a token the service no longer accepts and shows the sign-in', async () => {
    setEmployeeToken('stale');
    server.use(
      http.get(api('/api/employee/me'), () => new HttpResponse(null, { status: 401 })),
      http.post(api('/api/employee/logout'), () => new HttpResponse(null, { status: 401 })),
    );
    renderPortal();
    expect(await screen.findByRole('heading', { name: 'Employee Portal' })).toBeInTheDocument();
    expect(hasEmployeeToken()).toBe(false);
  });

  it('goes from the sign-in to the workspace and back on sign-out', async () => {
    server.use(
      http.post(api('/api/employee/auth/login'), async ({ request }) => {
        const body = (await request.json()) as Body;
        return body.password === 'right-password'
          ? HttpResponse.json({ accessToken: 'tok', employee: profile(false) })
          : HttpResponse.json({ message: 'Invalid credentials.' }, { status: 401 });
      }),
      http.post(api('/api/employee/logout'), () => new HttpResponse(null, { status: 204 })),
    );
    const { user } = renderPortal();
    expect(screen.getByRole('heading', { name: 'Employee Portal' })).toBeInTheDocument();
    expect(screen.getByText('Sign in to your workspace')).toBeInTheDocument();
    await user.type(screen.getByLabelText('Email'), 'eve@example.com');
    await user.type(screen.getByLabelText('Password'), 'wrong');
    await user.click(screen.getByRole('button', { name: 'Sign In' }));
    await expectMessage('alert', 'Invalid credentials.');

    await user.clear(screen.getByLabelText('Password'));
    await user.type(screen.getByLabelText('Password'), 'right-password');
    await user.click(screen.getByRole('button', { name: 'Sign In' }));
    await user.click(await screen.findByRole('button', { name: 'Sign Out' }));
    expect(await screen.findByRole('heading', { name: 'Employee Portal' })).toBeInTheDocument();
    expect(hasEmployeeToken()).toBe(false);
  });
});

describe('employee sign-in modes', () => {
  it('registers without a job title member, then returns to sign-in with the message and an empty password', async () => {
    let sent: Body | null = null;
    server.use(
      http.post(api('/api/employee/auth/register'), async ({ request }) => {
        sent = (await request.json()) as Body;
        return HttpResponse.json({ message: 'Account created. You can sign in now.' });
      }),
    );
    const { user } = renderPortal();
    await user.click(screen.getByRole('button', { name: 'Register' }));
    expect(screen.getByText('Register with your workstation code')).toBeInTheDocument();
    await user.type(screen.getByLabelText('Full name'), '  Eve Example ');
    await user.type(screen.getByLabelText('Email'), 'eve@example.com');
    await user.type(screen.getByLabelText('Password'), 'long-enough-pw');
    await user.type(screen.getByLabelText('Workstation code'), ' VM-0042 ');
    await user.type(screen.getByLabelText('Job title (optional)'), '   ');
    await user.click(screen.getByRole('button', { name: 'Create Account' }));

    await expectMessage('status', 'Account created. You can sign in now.');
    expect(screen.getByText('Sign in to your workspace')).toBeInTheDocument();
    expect(screen.getByLabelText('Password')).toHaveValue('');
    expect(sent).toEqual({
      email: 'eve@example.com',
      password: 'long-enough-pw',
      displayName: 'Eve Example',
      vmCode: 'VM-0042',
    });
  });

  it('sends the forgotten-password request and shows the service’s message on the sign-in', async () => {
    server.use(
      http.post(api('/api/employee/auth/forgot-password'), () =>
        HttpResponse.json({ message: 'Link sent.' }),
      ),
    );
    const { user } = renderPortal();
    await user.click(screen.getByRole('button', { name: 'Forgot your password?' }));
    expect(screen.getByText("We'll email you a reset link")).toBeInTheDocument();
    await user.type(screen.getByLabelText('Email'), 'eve@example.com');
    await user.click(screen.getByRole('button', { name: 'Send reset link' }));
    await expectMessage('status', 'Link sent.');
    expect(screen.getByRole('button', { name: 'Sign In' })).toBeInTheDocument();
  });
});

describe('password choice', () => {
  it.each([
    ['', 'long-enough-pw', 'long-enough-pw', 'Enter the temporary password you were given.'],
    ['t', 'short', 'short', 'Your new password must be at least 12 characters.'],
    ['t', 'long-enough-pw', 'long-enough-px', 'The two passwords do not match.'],
    ['t', 'long-enough-pw', 'long-enough-pw', null],
  ])('temporary %j, new %j, confirm %j gives %j', (temporary, next, confirm, expected) => {
    expect(passwordChoiceError(temporary, next, confirm)).toBe(expected);
  });

  it('sends the change and continues with the returned profile', async () => {
    setEmployeeToken('held');
    let sent: Body | null = null;
    server.use(
      http.get(api('/api/employee/me'), () => HttpResponse.json(profile(true))),
      http.post(api('/api/employee/change-password'), async ({ request }) => {
        sent = (await request.json()) as Body;
        return HttpResponse.json(profile(false));
      }),
    );
    const { user } = renderPortal();
    await user.type(await screen.findByLabelText('Temporary password'), 'x');
    await user.type(screen.getByLabelText('New password'), 'my-own-password');
    await user.type(screen.getByLabelText('Confirm new password'), 'my-own-password');
    await user.click(screen.getByRole('button', { name: 'Set password & continue' }));
    expect(await screen.findByRole('button', { name: 'Sign Out' })).toBeInTheDocument();
    expect(screen.queryByRole('heading', { name: 'Choose your password' })).not.toBeInTheDocument();
    expect(sent).toEqual({ currentPassword: 'x', newPassword: 'my-own-password' });
  });
});

describe('password reset', () => {
  it('checks the match, resets with the token, and goes to the sign-in without the query', async () => {
    window.history.replaceState(null, '', '/employee?reset=tok123');
    let sent: Body | null = null;
    server.use(
      http.post(api('/api/employee/auth/reset-password'), async ({ request }) => {
        sent = (await request.json()) as Body;
        return new HttpResponse(null, { status: 204 });
      }),
    );
    const { navigate, user } = renderPortal();
    await user.type(screen.getByLabelText('New password'), 'abc');
    await user.type(screen.getByLabelText('Confirm new password'), 'abd');
    await user.click(screen.getByRole('button', { name: 'Set new password' }));
    await expectMessage('alert', 'The two passwords do not match.');
    expect(sent).toBeNull();

    await user.clear(screen.getByLabelText('Confirm new password'));
    await user.type(screen.getByLabelText('Confirm new password'), 'abc');
    await user.click(screen.getByRole('button', { name: 'Set new password' }));
    await expectMessage(
      'status',
      'Your password has been reset. You can now sign in with your new password.',
    );
    expect(sent).toEqual({ token: 'tok123', newPassword: 'abc' });
    await user.click(screen.getByRole('button', { name: 'Go to sign in' }));
    expect(navigate).toHaveBeenCalledWith('/employee');
  });

  it('shows the service’s refusal', async () => {
    window.history.replaceState(null, '', '/employee?reset=old');
    server.use(
      http.post(api('/api/employee/auth/reset-password'), () =>
        HttpResponse.json({ message: 'This reset link has expired.' }, { status: 400 }),
      ),
    );
    const { user } = renderPortal();
    await user.type(screen.getByLabelText('New password'), 'abc');
    await user.type(screen.getByLabelText('Confirm new password'), 'abc');
    await user.click(screen.getByRole('button', { name: 'Set new password' }));
    await expectMessage('alert', 'This reset link has expired.');
  });
});
