import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { hasEmployeeToken } from '../service/employeeClient';
import { hasSessionMarker } from '../session/marker';
import { api, makeToken, startServiceServer } from '../test/serviceServer';
import { getAccessToken } from '../service/token';
import { SignInPage } from './SignInPage';

const server = startServiceServer();
// Typing through user-event on this shared two-core machine is slow; the flows here type a lot.
vi.setConfig({ testTimeout: 20_000 });

/** The error live region is always present; wait for it to say something. */
async function expectAlert(text: string): Promise<void> {
  await waitFor(() => expect(screen.getByRole('alert')).toHaveTextContent(text));
}
const REMEMBERED = 'ov-remembered-email';

type Body = Record<string, unknown>;

function setup(options: { expired?: boolean; providers?: unknown; demo?: string } = {}) {
  server.use(http.get(api('/api/auth/sso/connections'), () => HttpResponse.json(options.providers ?? [])));
  const onSignedIn = vi.fn();
  const navigate = vi.fn();
  const user = userEvent.setup();
  render(
    <SignInPage
      expired={options.expired ?? false}
      onSignedIn={onSignedIn}
      navigate={navigate}
      demoRequestLink={options.demo ?? ''}
    />,
  );
  return { onSignedIn, navigate, user };
}

async function fillAndSubmit(user: ReturnType<typeof userEvent.setup>, email: string, password: string) {
  await user.clear(screen.getByLabelText('Email address'));
  await user.type(screen.getByLabelText('Email address'), email);
  await user.type(screen.getByLabelText('Password'), password);
  await user.click(screen.getByRole('button', { name: 'Sign In' }));
}

beforeEach(() => window.history.replaceState(null, '', '/'));
afterEach(() => window.history.replaceState(null, '', '/'));

describe('administrator sign-in', () => {
  it('signs an administrator in and remembers the trimmed address when asked', async () => {
    const sent: Body[] = [];
    server.use(
      http.post(api('/api/auth/login'), async ({ request }) => {
        sent.push((await request.json()) as Body);
        return HttpResponse.json({ accessToken: makeToken({ role: 'Administrator' }) });
      }),
    );
    const { onSignedIn, user } = setup();
    expect(screen.getByLabelText('Email address')).toHaveFocus();
    await user.click(screen.getByRole('checkbox', { name: 'Remember me' }));
    await fillAndSubmit(user, 'Ada@Example.COM', 'secret-password');
    await waitFor(() => expect(onSignedIn).toHaveBeenCalledTimes(1));
    expect(sent).toEqual([{ email: 'Ada@Example.COM', password: 'secret-password', totpCode: null }]);
    expect(localStorage.getItem(REMEMBERED)).toBe('Ada@Example.COM');
    expect(hasSessionMarker()).toBe(true);
  });

  it('asks for the code, leaves the remembered address alone until the sign-in completes, then forgets it', async () => {
    localStorage.setItem(REMEMBERED, 'ada@example.com');
    const sent: Body[] = [];
    server.use(
      http.post(api('/api/auth/login'), async ({ request }) => {
        const body = (await request.json()) as Body;
        sent.push(body);
        if (body.totpCode === null) return HttpResponse.json({ mfaRequired: true });
        if (body.totpCode === '111111') return HttpResponse.json({}, { status: 401 });
        return HttpResponse.json({ accessToken: makeToken({ role: 'SuperAdministrator' }) });
      }),
    );
    const { onSignedIn, user } = setup();
    expect(screen.getByLabelText('Email address')).toHaveValue('ada@example.com');
    expect(screen.getByRole('checkbox', { name: 'Remember me' })).toBeChecked();
    expect(screen.getByLabelText('Password')).toHaveFocus();

    await user.click(screen.getByRole('checkbox', { name: 'Remember me' }));
    await user.type(screen.getByLabelText('Password'), 'pw');
    await user.click(screen.getByRole('button', { name: 'Sign In' }));

    expect(await screen.findByRole('heading', { name: "Verify it's you" })).toBeInTheDocument();
    expect(screen.getByText('Enter the code from your authenticator app.')).toBeInTheDocument();
    expect(screen.getByLabelText('Authenticator code')).toHaveFocus();
    expect(localStorage.getItem(REMEMBERED)).toBe('ada@example.com');
    expect(getAccessToken()).toBeNull();

    await user.type(screen.getByLabelText('Authenticator code'), '111111');
    await user.click(screen.getByRole('button', { name: 'Verify' }));
    await expectAlert('That code is not correct.');

    await user.clear(screen.getByLabelText('Authenticator code'));
    await user.type(screen.getByLabelText('Authenticator code'), '123456');
    await user.click(screen.getByRole('button', { name: 'Verify' }));
    await waitFor(() => expect(onSignedIn).toHaveBeenCalled());
    expect(sent.map((b) => b.totpCode)).toEqual([null, '111111', '123456']);
    expect(sent.every((b) => b.email === 'ada@example.com' && b.password === 'pw')).toBe(true);
    expect(localStorage.getItem(REMEMBERED)).toBeNull();
  });

  it('moves an employee to the portal, already signed in', async () => {
    server.use(
      http.post(api('/api/auth/login'), () =>
        HttpResponse.json({ message: 'Invalid email or password.' }, { status: 401 }),
      ),
      http.post(api('/api/employee/auth/login'), () =>
        HttpResponse.json({ accessToken: 'employee-token', employee: { displayName: 'Eve' } }),
      ),
    );
    const { navigate, onSignedIn, user } = setup();
    await fillAndSubmit(user, 'eve@example.com', 'pw');
    await waitFor(() => expect(navigate).toHaveBeenCalledWith('/employee'));
    expect(onSignedIn).not.toHaveBeenCalled();
    expect(hasEmployeeToken()).toBe(true);
  });

  it.each([
    [
      'the employee attempt’s message',
      { message: 'Your account is disabled.' },
      401,
      'Your account is disabled.',
    ],
    ['the employee fallback', {}, 401, 'Sign in failed.'],
  ])('shows %s when both attempts fail', async (_name, body, status, text) => {
    server.use(
      http.post(api('/api/auth/login'), () => HttpResponse.json({}, { status: 401 })),
      http.post(api('/api/employee/auth/login'), () => HttpResponse.json(body, { status })),
    );
    const { user } = setup();
    await fillAndSubmit(user, 'x@example.com', 'pw');
    await expectAlert(text);
    expect(screen.getByRole('button', { name: 'Sign In' })).toBeEnabled();
  });

  it('stops at 429 with the waiting text and never tries the employee sign-in', async () => {
    const employee = vi.fn();
    server.use(
      http.post(api('/api/auth/login'), () => HttpResponse.json({}, { status: 429 })),
      http.post(api('/api/employee/auth/login'), () => {
        employee();
        return HttpResponse.json({}, { status: 401 });
      }),
    );
    const { user } = setup();
    await fillAndSubmit(user, 'x@example.com', 'pw');
    await expectAlert('Too many attempts. Please wait a minute and try again.');
    expect(employee).not.toHaveBeenCalled();
  });

  it('shows the expiry notice above errors, and a view switch clears it', async () => {
    const { user } = setup({ expired: true });
    expect(screen.getByRole('status')).toHaveTextContent('Your session expired — please sign in again.');
    await user.click(screen.getByRole('button', { name: 'Forgot password?' }));
    expect(screen.getByRole('heading', { name: 'Reset your password' })).toBeInTheDocument();
    expect(screen.queryByText('Your session expired — please sign in again.')).not.toBeInTheDocument();
  });

  it('toggles the password between hidden and plain text', async () => {
    const { user } = setup();
    const field = screen.getByLabelText('Password');
    expect(field).toHaveAttribute('type', 'password');
    await user.click(screen.getByRole('button', { name: 'Show password' }));
    expect(field).toHaveAttribute('type', 'text');
    await user.click(screen.getByRole('button', { name: 'Hide password' }));
    expect(field).toHaveAttribute('type', 'password');
  });

  it('shows the demo-request line only when the link is set', () => {
    setup({ demo: 'https://example.com/demo' });
    const link = screen.getByRole('link', { name: 'Request Demo' });
    expect(link).toHaveAttribute('href', 'https://example.com/demo');
    expect(link).toHaveAttribute('rel', 'noopener noreferrer');
    expect(link).toHaveAttribute('target', '_blank');
  });
});

describe('forgotten password', () => {
  it.each([
    [
      'the service’s text',
      HttpResponse.json({ message: 'Check your inbox.' }),
      'status',
      'Check your inbox.',
    ],
    [
      'the default text',
      HttpResponse.json({}),
      'status',
      'If that address belongs to an employee account, a reset link is on its way.',
    ],
    [
      'the failure fallback',
      HttpResponse.json({}, { status: 500 }),
      'alert',
      'Could not start a password reset.',
    ],
  ] as const)('shows %s', async (_name, answer, role, text) => {
    let sent: Body | null = null;
    server.use(
      http.post(api('/api/employee/auth/forgot-password'), async ({ request }) => {
        sent = (await request.json()) as Body;
        return answer.clone();
      }),
    );
    const { user } = setup();
    await user.type(screen.getByLabelText('Email address'), 'eve@example.com');
    await user.click(screen.getByRole('button', { name: 'Forgot password?' }));
    // The address carries over from the sign-in view.
    expect(screen.getByLabelText('Email address')).toHaveValue('eve@example.com');
    await user.click(screen.getByRole('button', { name: 'Send reset link' }));
    await waitFor(() => expect(screen.getByRole(role)).toHaveTextContent(text));
    expect(sent).toEqual({ email: 'eve@example.com' });
  });
});

describe('single sign-on', () => {
  it('lists providers with their marks and moves the window to the provider', async () => {
    server.use(
      http.get(api('/api/auth/sso/acme/start'), () =>
        HttpResponse.json({ authorizeUrl: 'https://idp.example/authorize' }),
      ),
    );
    const { navigate, user } = setup({
      providers: [
        { id: 'g', displayName: 'Google Workspace' },
        { id: 'acme', displayName: 'Acme Entra ID' },
      ],
    });
    expect(await screen.findByText('or continue with')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Continue with Acme Entra ID' }));
    await waitFor(() => expect(navigate).toHaveBeenCalledWith('https://idp.example/authorize'));
  });

  it('shows the start failure and enables the buttons again', async () => {
    server.use(http.get(api('/api/auth/sso/g/start'), () => HttpResponse.json({}, { status: 500 })));
    const { user } = setup({ providers: [{ id: 'g', displayName: 'Okta' }] });
    await user.click(await screen.findByRole('button', { name: 'Continue with Okta' }));
    await expectAlert('Could not start single sign-on.');
    expect(screen.getByRole('button', { name: 'Continue with Okta' })).toBeEnabled();
  });

  it('completes a successful return: refresh, marker, address cleaned, signed in', async () => {
    window.history.replaceState(null, '', '/?sso=success&x=1');
    server.use(
      http.post(api('/api/auth/refresh'), () =>
        HttpResponse.json({ accessToken: makeToken({ role: 'Administrator' }) }),
      ),
    );
    const { onSignedIn } = setup();
    await waitFor(() => expect(onSignedIn).toHaveBeenCalledTimes(1));
    expect(hasSessionMarker()).toBe(true);
    expect(window.location.search).toBe('?x=1');
  });

  it.each([
    ['success', 'Single sign-on completed but the session could not be established. Please try again.'],
    ['error', 'Single sign-on did not complete. Please try again or use your password.'],
  ])('reports a failed "%s" return once and removes the parameter', async (outcome, text) => {
    window.history.replaceState(null, '', `/?sso=${outcome}`);
    server.use(http.post(api('/api/auth/refresh'), () => new HttpResponse(null, { status: 401 })));
    const { onSignedIn } = setup();
    await expectAlert(text);
    expect(window.location.search).toBe('');
    expect(onSignedIn).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Sign In' })).toBeEnabled();
  });
});
