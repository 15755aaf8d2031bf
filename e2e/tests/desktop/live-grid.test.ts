// One live tile inside the real desktop host: its own viewing session decodes the simulated agent's
// picture in the host's older engine, and leaving the page (inside the console, then by reloading the
// window) ends that session on the service.
import type { ElementHandle, Page } from 'puppeteer-core';
import { describe, expect } from 'vitest';
import { agents, eventually } from '../../src/agents.ts';
import { byRole, test } from '../../src/hostFixture.ts';
import { APP_ORIGIN } from '../../src/settings.ts';
import { allVms, auditEvents, presence, superAdmin } from '../../src/sim.ts';
import { submitHostSignIn } from '../../src/host.ts';

const PICTURE_WAIT = 60_000;
const FLOW_TIMEOUT = 240_000;

const TILE_SUFFIX = ' live tile';

/** Starts viewing on the first tile that offers it; answers that tile's machine name. */
async function startViewingFirstTile(page: Page): Promise<string> {
  const name = await page.waitForFunction(
    (suffix: string) => {
      for (const tile of document.querySelectorAll<HTMLElement>('article[aria-label$=" live tile"]')) {
        const button = [...tile.querySelectorAll('button')].find(
          (b) => b.textContent?.trim() === 'Start viewing',
        );
        if (button) {
          button.click();
          return tile.getAttribute('aria-label')!.slice(0, -suffix.length);
        }
      }
      return null;
    },
    { timeout: 30_000 },
    TILE_SUFFIX,
  );
  return (await name.jsonValue()) as string;
}

/** What the tile shows: decoded frames of its picture and its viewer line. */
const tileState = (page: Page, vmName: string): Promise<{ frames: number; playing: boolean; text: string }> =>
  page.evaluate((label: string) => {
    const tile = document.querySelector<HTMLElement>(`article[aria-label="${CSS.escape(label)}"]`);
    const video = tile?.querySelector('video');
    return {
      frames: video?.getVideoPlaybackQuality().totalVideoFrames ?? 0,
      playing: !!video && !video.hidden && video.videoWidth > 0 && !video.paused,
      text: tile?.textContent ?? '',
    };
  }, vmName + TILE_SUFFIX);

async function clickSection(page: Page, label: string): Promise<void> {
  const button = await page.waitForFunction(
    (text: string) =>
      [...document.querySelectorAll('nav[aria-label="Sections"] button')].find(
        (b) => b.textContent?.trim() === text,
      ) ?? null,
    {},
    label,
  );
  await (button as ElementHandle<Element>).click();
}

async function vmIdOf(vmName: string): Promise<string> {
  const vm = (await allVms()).find((v) => v.name === vmName);
  if (!vm) throw new Error(`no machine named ${vmName}`);
  return vm.id;
}

const tileClosedStops = async (sessionId: string): Promise<string[]> =>
  (await auditEvents('StreamStopped'))
    .filter((e) => e.metadata.viewingSessionId === sessionId)
    .map((e) => String(e.metadata.reason));

async function viewOneTile(page: Page): Promise<{ vmId: string; sessionId: string }> {
  await byRole(page, 'heading', 'Live Monitoring');
  const vmName = await startViewingFirstTile(page);
  const vmId = await vmIdOf(vmName);
  const first = await eventually(
    () => tileState(page, vmName),
    (s) => s.playing && s.frames > 5,
    `decoded frames in the tile of ${vmName}`,
    PICTURE_WAIT,
  );
  await eventually(
    () => tileState(page, vmName),
    (s) => s.frames >= first.frames + 5 && s.text.includes('1 viewing'),
    'frames to keep coming and "1 viewing"',
    PICTURE_WAIT,
  );
  expect((await presence(vmId)).activeViewerCount).toBe(1);
  const sessions = (await agents.record(vmId)).liveSessions;
  expect(sessions).toHaveLength(1);
  return { vmId, sessionId: sessions[0]! };
}

async function sessionEnded(vmId: string, sessionId: string, within: number): Promise<void> {
  await eventually(
    () => presence(vmId),
    (p) => p.activeViewerCount === 0,
    `presence of ${vmId} to drop to 0`,
    within,
  );
  expect((await agents.record(vmId)).liveSessions).toEqual([]);
  expect(await tileClosedStops(sessionId)).toEqual(['TileClosed']);
}

describe('live monitoring (desktop host)', () => {
  test(
    'a viewing tile decodes its picture; leaving the page or reloading the window ends its session',
    async ({ page }) => {
      const admin = await superAdmin();
      await page.goto(`${APP_ORIGIN}/live`);
      await submitHostSignIn(page, admin.email, admin.password);

      const viewed = await viewOneTile(page);
      // Leaving inside the console: the sidebar takes the page away and the tile stops its session.
      await clickSection(page, 'Dashboard');
      await byRole(page, 'heading', 'Dashboard');
      await sessionEnded(viewed.vmId, viewed.sessionId, 15_000);

      // Reloading the window unloads the page: the unload-safe stop must still reach the service.
      await page.goto(`${APP_ORIGIN}/live`);
      const again = await viewOneTile(page);
      await page.reload();
      await sessionEnded(again.vmId, again.sessionId, 10_000);
    },
    FLOW_TIMEOUT,
  );
});
