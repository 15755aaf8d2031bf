import { describe, expect, it } from 'vitest';
import { ApiError, apiError, errorText, messageOf } from './errors';

const json = (body: unknown, status = 400): Response =>
  new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

describe('errorText', () => {
  it.each([
    ['message text', json({ message: 'Name taken.' }), 'Name taken.'],
    ['only error', json({ error: 'Bad input' }), 'Bad input'],
    ['null message, error text', json({ message: null, error: 'From error' }), 'From error'],
    ['neither member', json({ detail: 'x' }), 'Fallback.'],
    ['HTML body', new Response('<html>oops</html>', { status: 502 }), 'Fallback.'],
    ['empty body', new Response(null, { status: 500 }), 'Fallback.'],
    ['JSON null', json(null), 'Fallback.'],
  ])('%s', async (_label, res, expected) => {
    expect(await errorText(res, 'Fallback.')).toBe(expected);
  });
});

describe('apiError', () => {
  it('takes message and code from the body when they are texts', async () => {
    const err = await apiError(json({ message: 'Change it.', code: 'password_change_required' }, 403), 'F');
    expect(err).toBeInstanceOf(ApiError);
    expect(err).toMatchObject({
      name: 'ApiError',
      message: 'Change it.',
      status: 403,
      code: 'password_change_required',
    });
  });

  it('keeps the fallback and a null code when they are not texts', async () => {
    const err = await apiError(json({ message: 42, code: 7 }, 409), 'Fallback.');
    expect(err).toMatchObject({ message: 'Fallback.', status: 409, code: null });
    const empty = await apiError(new Response('not json', { status: 429 }), 'Slow down.');
    expect(empty).toMatchObject({ message: 'Slow down.', status: 429, code: null });
  });
});

it('messageOf shows an error’s message, or the fallback for anything else', () => {
  expect(messageOf(new Error('boom'), 'F')).toBe('boom');
  expect(messageOf('text', 'F')).toBe('F');
  expect(messageOf(undefined, 'F')).toBe('F');
});
