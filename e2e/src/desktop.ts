// Desktop mode runs the host on the same private desktop as the host's integration tests (Xvfb, openbox, an
// XEmbed tray, a session bus): one user on it, with a throw-away home and XDG folders.
import { startDesktop as startPrivateDesktop } from '../../host/tests/integration/desktop.mjs';

export interface Desktop {
  display: string;
  /** Environment for programs on this desktop, with the throw-away home and XDG folders. */
  env: NodeJS.ProcessEnv;
  home: string;
  /** What the host handed to the system browser (a stand-in that only records). */
  openedUrls: () => string[];
  stop: () => Promise<void>;
}

export async function startDesktop(): Promise<Desktop> {
  const desktop = await startPrivateDesktop({ screen: '1600x1000x24' });
  const user = desktop.newUser();
  return {
    display: desktop.display,
    env: user.env,
    home: user.home,
    openedUrls: user.openedUrls,
    stop: desktop.stop,
  };
}
