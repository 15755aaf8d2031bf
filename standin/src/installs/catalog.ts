// The applications of the demo estate: what every machine starts with, and what its employee may try to
// install later (each with the installer file the agent holds back).

export interface CatalogApp {
  name: string;
  publisher: string | null;
  version: string | null;
}

export interface Installer {
  processName: string;
  app: CatalogApp;
}

/** Found on every machine by its first inventory. */
export const BASELINE_APPS: readonly CatalogApp[] = [
  { name: 'Orvalis Agent', publisher: 'Orvalis', version: '2.4.1' },
  { name: 'Microsoft Edge', publisher: 'Microsoft Corporation', version: '131.0.2903.86' },
  { name: 'Microsoft 365 Apps for business', publisher: 'Microsoft Corporation', version: '16.0.18129' },
  { name: 'Microsoft Teams', publisher: 'Microsoft Corporation', version: '24295.605.3225' },
  { name: 'Google Chrome', publisher: 'Google LLC', version: '131.0.6778.140' },
  { name: 'Adobe Acrobat Reader', publisher: 'Adobe Inc.', version: '24.005.20320' },
  { name: '7-Zip 24.08 (x64)', publisher: null, version: '24.08' },
  { name: 'Notepad++ (64-bit x64)', publisher: 'Notepad++ Team', version: '8.7.4' },
];

/** Found on some machines only (engineering tools), also by the first inventory. */
export const OPTIONAL_BASELINE_APPS: readonly CatalogApp[] = [
  { name: 'Git', publisher: 'The Git Development Community', version: '2.47.1' },
  { name: 'Microsoft Visual Studio Code', publisher: 'Microsoft Corporation', version: '1.96.0' },
  { name: 'Python 3.12.8 (64-bit)', publisher: 'Python Software Foundation', version: '3.12.8' },
  { name: 'Slack', publisher: 'Slack Technologies, LLC', version: '4.41.105' },
];

/** Installs that employees start later; the agent holds each until an administrator decides. */
export const INSTALLERS: readonly Installer[] = [
  {
    processName: 'zoom_installer.exe',
    app: { name: 'Zoom Workplace', publisher: 'Zoom Video Communications, Inc.', version: '6.3.0' },
  },
  {
    processName: 'Postman-win64-Setup.exe',
    app: { name: 'Postman x86_64 11.23.3', publisher: 'Postman', version: '11.23.3' },
  },
  {
    processName: 'VSCodeUserSetup-x64.exe',
    app: {
      name: 'Microsoft Visual Studio Code (User)',
      publisher: 'Microsoft Corporation',
      version: '1.96.2',
    },
  },
  {
    processName: 'steam_setup.exe',
    app: { name: 'Steam', publisher: 'Valve Corporation', version: '2.10.91.91' },
  },
  {
    processName: 'GitHubDesktopSetup.exe',
    app: { name: 'GitHub Desktop', publisher: 'GitHub, Inc.', version: '3.4.12' },
  },
  { processName: 'SpotifySetup.exe', app: { name: 'Spotify', publisher: 'Spotify AB', version: '1.2.53' } },
  { processName: 'FigmaSetup.exe', app: { name: 'Figma', publisher: 'Figma, Inc.', version: '124.7.4' } },
  {
    processName: 'Docker Desktop Installer.exe',
    app: { name: 'Docker Desktop', publisher: 'Docker Inc.', version: '4.37.1' },
  },
  {
    processName: 'winrar-x64-701.exe',
    app: { name: 'WinRAR 7.01 (64-bit)', publisher: 'win.rar GmbH', version: '7.01.0' },
  },
];

export function installerNamed(processName: string): Installer | undefined {
  return INSTALLERS.find((i) => i.processName === processName);
}

/** The Windows account name the demo agents report for an employee ("Ava Patel" → "ava.patel"). */
export function windowsUserOf(employeeName: string): string | null {
  const name = employeeName.trim().toLowerCase().replace(/\s+/g, '.');
  return name === '' ? null : name;
}

export function downloadPath(windowsUser: string | null, processName: string): string {
  return `C:\\Users\\${windowsUser ?? 'Public'}\\Downloads\\${processName}`;
}
