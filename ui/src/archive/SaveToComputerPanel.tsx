// "Save to this computer": the archive sync's state on the recordings and screenshots pages. In the
// desktop app it chooses the folder, saves now and sets start-at-sign-in; in a browser it shows the
// service's save status and says that saving needs the desktop app.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Folder, FolderOpen, HardDriveDownload, TriangleAlert } from 'lucide-react';
import { Button } from '../kit/Button';
import { Spinner } from '../kit/Spinner';
import { byteSizeText } from '../kit/formats';
import { usePoller } from '../kit/usePoller';
import { isDesktop } from '../host/bridge';
import { autostartGet, autostartSet } from '../host/commands';
import { archiveSync, type ArchiveSync } from './engine';
import { count, isOverdue, lastSavedText, panelColour } from './panelState';
import { useArchiveSyncState } from './useArchiveSync';
import { startAtSignInLabel } from '../host/platform';
import styles from './SaveToComputerPanel.module.css';

const BROWSER_STATUS_POLL_MS = 60_000;

export interface SaveToComputerPanelProps {
  engine?: ArchiveSync;
  desktop?: boolean;
}

const messageOf = (e: unknown, fallback: string): string => (e instanceof Error ? e.message : fallback);

export function SaveToComputerPanel({
  engine = archiveSync,
  desktop = isDesktop(),
}: SaveToComputerPanelProps): ReactElement {
  const state = useArchiveSyncState(engine);
  const [ownError, setOwnError] = useState<string | null>(null);
  const [autostart, setAutostart] = useState<boolean | null>(null);
  const [now, setNow] = useState(() => new Date());

  // Once on display everywhere; every minute while shown outside the desktop app.
  usePoller(
    async () => {
      await engine.refreshServerStatus();
      setNow(new Date());
    },
    BROWSER_STATUS_POLL_MS,
    { enabled: !desktop },
  );
  useEffect(() => {
    if (!desktop) return undefined;
    let active = true;
    void engine.refreshServerStatus();
    autostartGet().then(
      (on) => active && setAutostart(on),
      () => active && setAutostart(null),
    );
    return () => {
      active = false;
    };
  }, [desktop, engine]);

  const { server, folder, running } = state;
  const colour = panelColour(server, desktop ? folder : null, now);
  const overdue = isOverdue(server, now);

  async function act(action: () => Promise<unknown>, fallback: string): Promise<void> {
    setOwnError(null);
    try {
      await action();
    } catch (e) {
      setOwnError(messageOf(e, fallback));
    }
  }

  const error = ownError ?? state.lastError;
  return (
    <section
      className={`${styles.panel} ${styles[colour]}`}
      aria-labelledby="save-to-computer-title"
      data-colour={colour}
    >
      <header className={styles.header}>
        <HardDriveDownload size={18} aria-hidden="true" className={styles.icon} />
        <h2 id="save-to-computer-title" className={styles.title}>
          Save to this computer
        </h2>
        {running && (
          <span className={styles.saving} role="status">
            <Spinner size={14} /> Saving…
          </span>
        )}
        {desktop && folder !== null && (
          <Button
            size="sm"
            className={styles.headerAction}
            disabled={running}
            onClick={() => void act(() => engine.runPass(), 'Saving failed.')}
          >
            Save now
          </Button>
        )}
      </header>

      {server?.intakePaused ? (
        <p className={styles.alert} role="alert">
          <TriangleAlert size={16} aria-hidden="true" />
          The server is low on space ({byteSizeText(server.serverFreeBytes)} free), so new recordings and
          screenshots are paused on the employee computers. Save and clear to resume.
        </p>
      ) : (
        overdue && (
          <p className={styles.alert} role="alert">
            <TriangleAlert size={16} aria-hidden="true" />
            Some recordings or screenshots have waited more than 24 hours to be saved. They stay on the server
            until a computer saves them.
          </p>
        )
      )}

      <p className={styles.status}>
        {server === null ? (
          'Loading…'
        ) : (
          <>
            Waiting to be saved: <strong>{count(server.pendingRecordings)}</strong> recordings (
            {byteSizeText(server.pendingRecordingBytes)}) and{' '}
            <strong>{count(server.pendingScreenshotFiles)}</strong> screenshots. Last saved:{' '}
            <strong>{lastSavedText(server.lastSavedUtc)}</strong>
            {server.lastSavedDevice ? ` on ${server.lastSavedDevice}` : ''}.
            {server.serverTotalBytes > 0 &&
              ` Server space free: ${byteSizeText(server.serverFreeBytes)} of ${byteSizeText(server.serverTotalBytes)}.`}{' '}
            Saved files are removed from the server 24 hours after they were captured.
          </>
        )}
      </p>

      {desktop ? (
        <div className={styles.desktopLine}>
          {folder !== null ? (
            <span className={styles.folder}>
              <Folder size={14} aria-hidden="true" /> <code>{folder}</code>
            </span>
          ) : (
            <strong className={styles.needFolder}>Choose a folder to start saving.</strong>
          )}
          <Button
            size="sm"
            icon={<FolderOpen size={14} />}
            onClick={() => void act(() => engine.chooseFolder(), 'Could not choose the folder.')}
          >
            {folder !== null ? 'Change folder' : 'Choose folder'}
          </Button>
          {autostart !== null && (
            <label className={styles.check}>
              <input
                type="checkbox"
                checked={autostart}
                onChange={() =>
                  void act(async () => setAutostart(await autostartSet(!autostart)), 'Could not change it.')
                }
              />
              {startAtSignInLabel()} (keeps saving in the background)
            </label>
          )}
          {state.savedThisSession > 0 && (
            <span className={styles.session}>
              {count(state.savedThisSession)} saved ({byteSizeText(state.savedBytesThisSession)}) since the
              app started
            </span>
          )}
        </div>
      ) : (
        <p className={styles.browserLine}>
          Saving is done by the Orvalis desktop app on an admin&apos;s computer; open it there to choose the
          folder.
        </p>
      )}

      {error && (
        <p className={styles.error} role="alert">
          {error}
        </p>
      )}
    </section>
  );
}
