// Error conventions of the service.
//
//   if (!res.ok) throw await serviceError(res, 'Failed to load X.');   // plain Error
//   if (!res.ok) throw await apiError(res, 'Failed to save X.');       // ApiError with status/code
//   const text = await errorText(res, 'fallback');

/** An error whose caller must tell statuses (403, 409, 429) or service codes apart. */
export class ApiError extends Error {
  readonly status: number;
  readonly code: string | null;

  constructor(message: string, status: number, code: string | null = null) {
    super(message);
    this.name = 'ApiError';
    this.status = status;
    this.code = code;
  }
}

async function readJson(res: Response): Promise<unknown> {
  try {
    return await res.clone().json();
  } catch {
    return undefined;
  }
}

function member(body: unknown, name: string): unknown {
  if (body === null || typeof body !== 'object') return undefined;
  return (body as Record<string, unknown>)[name];
}

/** The body's `message`, else its `error`, else the fallback (also for bodies that are not JSON). */
export async function errorText(res: Response, fallback: string): Promise<string> {
  const body = await readJson(res);
  const message = member(body, 'message');
  if (message !== undefined && message !== null) return String(message);
  const error = member(body, 'error');
  if (error !== undefined && error !== null) return String(error);
  return fallback;
}

/** An `ApiError` whose message and code come from the body only when they are texts. */
export async function apiError(res: Response, fallback: string): Promise<ApiError> {
  const body = await readJson(res);
  const message = member(body, 'message');
  const code = member(body, 'code');
  return new ApiError(
    typeof message === 'string' ? message : fallback,
    res.status,
    typeof code === 'string' ? code : null,
  );
}

/** The plain error most operations raise: the text chosen by `errorText`. */
export async function serviceError(res: Response, fallback: string): Promise<Error> {
  return new Error(await errorText(res, fallback));
}

/** What a page shows for something it caught: the error's message, or its own fallback. */
export function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}
