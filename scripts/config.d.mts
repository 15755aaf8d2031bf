export interface OrvalisConfig {
  serviceOrigin: string;
  consoleOrigin: string;
  appOrigin: string;
  fontStyleHost: string;
  fontFileHost: string;
  demoRequestLink: string;
}
export function loadConfig(env?: Record<string, string | undefined>): OrvalisConfig;
