import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { request } from '../service/client';
import { hasSessionMarker } from '../session/marker';
import { createAdminSessionStore } from '../session/adminSession';
import { quietFeedHandlers } from '../test/feeds';
import { api, makeToken, startServiceServer } from '../test/serviceServer';
import { AdminConsole } from './AdminConsole';

const server = startServiceServer();
vi.setConfig({ testTimeout: 20_000 });

beforeEach(() => {
  window.history.replaceState(null, '', '/');
  server.use(
    http.get(api('/api/auth/sso/connections'), () => HttpResponse.json([])),
    http.get(api('/api/security/posture'), () => HttpResponse.json({ enforcedCount: 6, totalCount: 6 })),
    http.get(api('/api/tolvane/status'), () => HttpResponse.json({ enabled: true })),
    http.get(api('/api/tab-permissions/me'), () => HttpResponse.json([])),
    http.get(api('/api/vms'), () => HttpResponse.json({ items: [], totalCount: 0 })),
    http.get(api('/api/administrators/me'), () =>
      HttpResponse.json({ id: 'a1', displayName: 'Mara Quill', avatarUrl: null, role: 'SuperAdministrator' }),
    ),
    // Listed last: the answers above win where both match.
    ...quietFeedHandlers(),
  );
});
afterEach(() => window.history.replaceState(null, '', '/'));

it('signs in from the sign-in page into the frame, and an expired session returns with the notice', async () => {
  server.use(
    http.post(api('/api/auth/login'), () =>
      HttpResponse.json({ accessToken: makeToken({ role: 'SuperAdministrator', sub: 'a1' }) }),
    ),
  );
  const user = userEvent.setup();
  render(<AdminConsole store={createAdminSessionStore()} />);
  await user.type(screen.getByLabelText('Email address'), 'mara@example.com');
  await user.type(screen.getByLabelText('Password'), 'pw');
  await user.click(screen.getByRole('button', { name: 'Sign In' }));

  expect(await screen.findByRole('navigation', { name: 'Sections' })).toBeInTheDocument();
  // The own record arrives after entering, and the module status shows the Tolvane entry.
  expect((await screen.findAllByRole('img', { name: 'Mara Quill' }))[0]).toHaveTextContent('MQ');
  expect(await screen.findByRole('button', { name: 'Tolvane' })).toBeInTheDocument();
  expect(screen.getByText('6/6 controls enforced')).toBeInTheDocument();

  // A 401 that the refresh cannot cure ends the session.
  server.use(
    http.get(api('/api/anything'), () => new HttpResponse(null, { status: 401 })),
    http.post(api('/api/auth/refresh'), () => new HttpResponse(null, { status: 401 })),
  );
  await act(async () => {
    await request('/api/anything');
  });
  await waitFor(() =>
    expect(screen.getByRole('status')).toHaveTextContent('Your session expired — please sign in again.'),
  );
  expect(screen.queryByRole('navigation', { name: 'Sections' })).not.toBeInTheDocument();
  expect(hasSessionMarker()).toBe(false);
});

it('signs out to the console start, whatever section was open', async () => {
  server.use(
    http.post(api('/api/auth/login'), () =>
      HttpResponse.json({ accessToken: makeToken({ role: 'SuperAdministrator', sub: 'a1' }) }),
    ),
    http.post(api('/api/auth/logout'), () => new HttpResponse(null, { status: 204 })),
  );
  window.history.replaceState(null, '', '/logs');
  const user = userEvent.setup();
  render(<AdminConsole store={createAdminSessionStore()} />);
  await user.type(screen.getByLabelText('Email address'), 'mara@example.com');
  await user.type(screen.getByLabelText('Password'), 'pw');
  await user.click(screen.getByRole('button', { name: 'Sign In' }));
  await screen.findByRole('navigation', { name: 'Sections' });
  expect(window.location.pathname).toBe('/logs');

  await user.click(screen.getAllByRole('button', { name: 'Profile menu' })[0]!);
  await user.click(await screen.findByRole('menuitem', { name: /Sign Out/ }));
  await screen.findByRole('button', { name: 'Sign In' });
  await waitFor(() => expect(window.location.pathname).toBe('/'));
});
