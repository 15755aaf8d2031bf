// The desktop host's command bridge. Desktop mode is the presence of `window.orvalisHost`;
// in an ordinary browser the same UI runs without it and host features are absent.
//
//   if (isDesktop()) { const folder = await invoke<string | null>('archive_get_folder'); }
//
// Prefer the typed functions of `commands.ts`. Failures arrive as plain Errors carrying the
// host's own text.

export type HostPayload = Record<string, unknown> | Blob | Uint8Array | ArrayBuffer;

export interface HostInvokeOptions {
  headers?: Record<string, string>;
}

export interface OrvalisHost {
  invoke(command: string, payload?: HostPayload, options?: HostInvokeOptions): Promise<unknown>;
}

declare global {
  interface Window {
    orvalisHost?: OrvalisHost;
  }
}

export const DESKTOP_REQUIRED = 'Saving to this computer needs the Orvalis desktop app.';

export function isDesktop(): boolean {
  return typeof window !== 'undefined' && window.orvalisHost !== undefined;
}

function hostErrorText(reason: unknown, command: string): string {
  const text = typeof reason === 'string' ? reason : reason instanceof Error ? reason.message : '';
  return text !== '' ? text : `the desktop app could not run ${command}`;
}

export async function invoke<T>(
  command: string,
  payload?: HostPayload,
  options?: HostInvokeOptions,
): Promise<T> {
  const host = typeof window !== 'undefined' ? window.orvalisHost : undefined;
  if (!host) throw new Error(DESKTOP_REQUIRED);
  try {
    return (await host.invoke(command, payload ?? {}, options)) as T;
  } catch (reason) {
    throw new Error(hostErrorText(reason, command));
  }
}
