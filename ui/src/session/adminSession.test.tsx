import { act, render, screen } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import type { ReactElement } from 'react';
import { describe, expect, it } from 'vitest';
import { request } from '../service/client';
import { hasSessionMarker, setSessionMarker } from './marker';
import { createAdminSessionStore, useAdminSessionGate, type AdminSessionStore } from './adminSession';
import { api, makeToken, startServiceServer } from '../test/serviceServer';
import { setAccessToken } from '../service/token';

const server = startServiceServer();

function Gate({ store }: { store: AdminSessionStore }): ReactElement {
  const s = useAdminSessionGate(store);
  return (
    <p>
      {s.status} {s.me?.displayName ?? '-'} {s.role ?? '-'} {s.sessionExpired ? 'expired' : 'fresh'}
    </p>
  );
}

describe('administrator session gate', () => {
  it('starts signed out without the marker', () => {
    render(<Gate store={createAdminSessionStore()} />);
    expect(screen.getByText('signedOut - - fresh')).toBeInTheDocument();
  });

  it('restores to signed in with the own record and the role of the new token', async () => {
    setSessionMarker();
    const token = makeToken({ role: 'Administrator', sub: 'a1' });
    server.use(
      http.get(api('/api/administrators/me'), ({ request: req }) =>
        req.headers.get('Authorization') === `Bearer ${token}`
          ? HttpResponse.json({ id: 'a1', displayName: 'Ada' })
          : new HttpResponse(null, { status: 401 }),
      ),
      http.post(api('/api/auth/refresh'), () => HttpResponse.json({ accessToken: token })),
    );
    render(<Gate store={createAdminSessionStore()} />);
    expect(screen.getByText(/^restoring/)).toBeInTheDocument();
    expect(await screen.findByText('signedIn Ada Administrator fresh')).toBeInTheDocument();
  });

  it('shows the expiry when the restore’s refresh is refused, and drops the marker', async () => {
    setSessionMarker();
    server.use(
      http.get(api('/api/administrators/me'), () => new HttpResponse(null, { status: 401 })),
      http.post(api('/api/auth/refresh'), () => new HttpResponse(null, { status: 401 })),
    );
    render(<Gate store={createAdminSessionStore()} />);
    expect(await screen.findByText('signedOut - - expired')).toBeInTheDocument();
    expect(hasSessionMarker()).toBe(false);
  });

  it('signs out on a 401 that a refresh cannot cure, and a new sign-in clears the notice', async () => {
    const store = createAdminSessionStore();
    render(<Gate store={store} />);
    act(() => {
      setAccessToken(makeToken({ role: 'SuperAdministrator' }));
      store.enterSignedIn();
    });
    expect(screen.getByText('signedIn - SuperAdministrator fresh')).toBeInTheDocument();
    server.use(
      http.get(api('/api/thing'), () => new HttpResponse(null, { status: 401 })),
      http.post(api('/api/auth/refresh'), () => new HttpResponse(null, { status: 401 })),
    );
    await act(async () => {
      await request('/api/thing');
    });
    expect(screen.getByText('signedOut - - expired')).toBeInTheDocument();
    act(() => store.enterSignedIn());
    expect(screen.getByText(/^signedIn .* fresh$/)).toBeInTheDocument();
  });

  it('sign-out leaves the frame even when the call fails', async () => {
    const store = createAdminSessionStore();
    store.enterSignedIn();
    server.use(http.post(api('/api/auth/logout'), () => HttpResponse.error()));
    await store.signOut();
    expect(store.getState().status).toBe('signedOut');
  });
});
