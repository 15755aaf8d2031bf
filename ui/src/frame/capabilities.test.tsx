import { act, render, screen, waitFor } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import type { ReactElement } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import { invalidateCapabilities, resetCapabilities, useCapabilities } from './capabilities';

const server = startServiceServer();
afterEach(() => resetCapabilities());

function Asker({ name }: { name: string }): ReactElement {
  const { has, loaded } = useCapabilities();
  return (
    <p>
      {name}: {loaded ? 'loaded' : 'loading'} {has('DeleteRecordings') ? 'can delete' : 'cannot delete'}
    </p>
  );
}

describe('capability check', () => {
  it('shares one load between pages that ask at the same time, and answers false until loaded', async () => {
    let calls = 0;
    server.use(
      http.get(api('/api/administrators/me/capabilities'), () => {
        calls++;
        return HttpResponse.json({ capabilities: ['DeleteRecordings'] });
      }),
    );
    render(
      <>
        <Asker name="a" />
        <Asker name="b" />
      </>,
    );
    expect(screen.getByText('a: loading cannot delete')).toBeInTheDocument();
    expect(await screen.findByText('a: loaded can delete')).toBeInTheDocument();
    expect(screen.getByText('b: loaded can delete')).toBeInTheDocument();
    expect(calls).toBe(1);
  });

  it('gives the empty set after a failure and loads again for the next page that asks', async () => {
    let fail = true;
    server.use(
      http.get(api('/api/administrators/me/capabilities'), () =>
        fail
          ? HttpResponse.json({}, { status: 500 })
          : HttpResponse.json({ capabilities: ['DeleteRecordings'] }),
      ),
    );
    const { rerender } = render(<Asker name="first" />);
    expect(await screen.findByText('first: loaded cannot delete')).toBeInTheDocument();
    fail = false;
    rerender(
      <>
        <Asker name="first" />
        <Asker name="second" />
      </>,
    );
    expect(await screen.findByText('second: loaded can delete')).toBeInTheDocument();
    // The successful load reaches the page that asked earlier too.
    expect(screen.getByText('first: loaded can delete')).toBeInTheDocument();
  });

  it('reloads after invalidation', async () => {
    let names = ['DeleteRecordings'];
    server.use(
      http.get(api('/api/administrators/me/capabilities'), () => HttpResponse.json({ capabilities: names })),
    );
    render(<Asker name="page" />);
    expect(await screen.findByText('page: loaded can delete')).toBeInTheDocument();
    names = [];
    act(() => invalidateCapabilities());
    await waitFor(() => expect(screen.getByText('page: loaded cannot delete')).toBeInTheDocument());
  });
});
