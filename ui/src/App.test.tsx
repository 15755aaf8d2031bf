import { render, screen } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { expect, it } from 'vitest';
import { App } from './App';
import { api, startServiceServer } from './service/testing';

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

it.each([
  ['stream', 'Stream window'],
  ['employee', 'Employee portal'],
] as const)('the %s face never shows the administrator console', (face, name) => {
  render(<App face={face} />);
  expect(screen.getByRole('main', { name })).toBeInTheDocument();
  expect(screen.queryByRole('button', { name: 'Sign In' })).not.toBeInTheDocument();
});
