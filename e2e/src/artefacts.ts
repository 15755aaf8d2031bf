// What a failed test leaves behind: a screenshot and the page's console log, under e2e/output/.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { OUTPUT_DIR } from './settings.ts';

function fileStem(mode: string, testName: string): string {
  const safe = testName.replace(/[^a-zA-Z0-9._-]+/g, '-').replace(/^-+|-+$/g, '');
  return `${mode}-${safe.slice(0, 120)}`;
}

export interface Artefacts {
  screenshot: () => Promise<Uint8Array>;
  consoleLog: readonly string[];
}

/** Writes the artefacts and returns the folder, never throwing: a lost page must not hide the failure. */
export async function keepArtefacts(mode: string, testName: string, a: Artefacts): Promise<string> {
  mkdirSync(OUTPUT_DIR, { recursive: true });
  const stem = join(OUTPUT_DIR, fileStem(mode, testName));
  writeFileSync(`${stem}.console.log`, a.consoleLog.join('\n') + '\n');
  try {
    writeFileSync(`${stem}.png`, await a.screenshot());
  } catch (e) {
    writeFileSync(`${stem}.png.error.txt`, String(e));
  }
  return stem;
}
