import { render, screen } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { expect, it } from 'vitest';
import { App } from './App';
import { api, startServiceServer } from '../test/serviceServer';

const server = startServiceServer();

it('opens the console on the sign-in page without restoring when no session was had', async () => {
  const calls: string[] = [];
  server.events.on('request:start', ({ request }) => calls.push(new URL(request.url).pathname));
  server.use(http.get(api('/api/auth/sso/connections'), () => HttpResponse.json([])));
  render(<App face="console" />);
  expect(await screen.findByRole('button', { name: 'Sign In' })).toBeInTheDocument();
  server.events.removeAllListeners();
  expect(calls.filter((p) => p !== '/api/auth/sso/connections')).toEqual([]);
});

it('the stream face never shows the administrator console', async () => {
  render(<App face="stream" />);
  // No machine in this address: the stream window says so, and nothing else.
  expect(await screen.findByText('No VM specified for this view.')).toBeInTheDocument();
  expect(screen.queryByRole('button', { name: 'Sign In' })).not.toBeInTheDocument();
});

it('the employee face opens the employee sign-in, not the administrator one', () => {
  render(<App face="employee" />);
  expect(screen.getByRole('heading', { name: 'Employee Portal' })).toBeInTheDocument();
  expect(screen.queryByRole('heading', { name: 'Welcome back' })).not.toBeInTheDocument();
});
