// One live tile: the machine's state and, once viewing has started, a small live picture with its
// figures. Clicking a connected tile (outside its buttons) or its pop-out button opens the stream window.
import { useEffect, useRef, useState } from 'react';
import type { MouseEvent, ReactElement } from 'react';
import { ExternalLink, Lock, MonitorOff, Play } from 'lucide-react';
import { Button, IconButton } from '../kit/Button';
import { Spinner } from '../kit/Spinner';
import {
  appliedQualityProfile,
  FROZEN_TEXT,
  LATENCY_TIP,
  qualityTooltip,
  UNKNOWN_VIEWING_TIP,
} from './tileTexts';
import { captureStateLabel, statusColour, statusLabel } from '../workstations/status';
import type { WorkstationRow } from '../workstations/types';
import { isLiveMonitoringActive, usePresence } from '../workstations/usePresence';
import { useTileSession } from './useTileSession';
import { useTileStats } from './useTileStats';
import styles from './LiveTile.module.css';

export interface LiveTileProps {
  row: WorkstationRow;
  large?: boolean;
  onOpenStream: (row: WorkstationRow) => void;
}

const stop = (handler: () => void) => (event: MouseEvent) => {
  event.stopPropagation();
  handler();
};

export function LiveTile({ row, large = false, onOpenStream }: LiveTileProps): ReactElement {
  const connected = row.status === 'connected';
  const [viewing, setViewing] = useState(false);
  const videoRef = useRef<HTMLVideoElement | null>(null);
  const presence = usePresence(row.id, connected);
  const session = useTileSession(row.id, connected && viewing, videoRef, () => setViewing(false));
  const stats = useTileStats(row.id, session.peer, session.media === 'connected');

  // A machine that leaves `connected` ends viewing; it does not resume by itself.
  useEffect(() => {
    if (!connected) setViewing(false);
  }, [connected]);

  const live = isLiveMonitoringActive(presence.record);
  const colour = statusColour(row.status);
  const captureLabel = captureStateLabel(row.captureState);
  const showPicture = connected && viewing && session.media === 'connected';
  const iconSize = large ? 40 : 28;

  return (
    <article
      className={styles.tile}
      data-large={large || undefined}
      data-live={live || undefined}
      data-status={row.status}
      aria-label={`${row.vm} live tile`}
      onClick={connected ? () => onOpenStream(row) : undefined}
    >
      <div className={styles.picture}>
        <video
          ref={videoRef}
          className={styles.video}
          hidden={!showPicture}
          muted
          autoPlay
          playsInline
          aria-label={`Live picture of ${row.vm}`}
        />
        {!connected && (
          <div className={styles.centre}>
            <MonitorOff size={iconSize} aria-hidden="true" />
            <span>{statusLabel(row.status)}</span>
          </div>
        )}
        {connected && !viewing && (
          <div className={styles.centre}>
            <Button
              variant="primary"
              size={large ? 'lg' : 'md'}
              icon={<Play size={large ? 18 : 16} />}
              onClick={stop(() => setViewing(true))}
            >
              Start viewing
            </Button>
            <span className={styles.notice}>Notifies {row.employee}</span>
          </div>
        )}
        {connected && viewing && session.media === 'failed' && (
          <div className={styles.centre}>
            <span className={styles.failed}>Connection failed</span>
            <Button size={large ? 'md' : 'sm'} onClick={stop(() => setViewing(false))}>
              Try again
            </Button>
          </div>
        )}
        {connected && viewing && (session.media === 'idle' || session.media === 'connecting') && (
          <div className={styles.centre}>
            <Spinner size={iconSize} />
            <span>Connecting…</span>
          </div>
        )}
        {showPicture && (captureLabel || stats.stalled) && (
          <div className={styles.warning}>{captureLabel ?? FROZEN_TEXT}</div>
        )}
        <div className={styles.topLeft}>
          {live && (
            <span className={styles.live}>
              <span className={styles.liveDot} aria-hidden="true" />
              LIVE
            </span>
          )}
          <span className={styles.viewOnly}>VIEW ONLY</span>
        </div>
        <div className={styles.topRight} data-colour={colour}>
          <span className={styles.statusDot} aria-hidden="true" />
          {statusLabel(row.status)}
        </div>
        <IconButton
          className={styles.popOut}
          label={`Pop out ${row.vm}`}
          title="Pop out to a separate window"
          size="sm"
          icon={<ExternalLink size={14} />}
          disabled={!connected}
          onClick={stop(() => onOpenStream(row))}
        />
      </div>

      <div className={styles.identity}>
        <span className={styles.avatar} aria-hidden="true">
          {row.initials}
        </span>
        <div className={styles.names}>
          <div className={styles.employee}>{row.employee}</div>
          <div className={styles.vmName}>{row.vm}</div>
        </div>
        {live && presence.record ? (
          <span className={styles.viewing}>{presence.record.activeViewerCount} viewing</span>
        ) : presence.failed && !presence.record ? (
          <span className={styles.unknown} title={UNKNOWN_VIEWING_TIP}>
            viewing state unknown
          </span>
        ) : null}
      </div>

      <div className={styles.figureLine}>
        <dl className={styles.figures}>
          <div title={qualityTooltip(session.applied)}>
            <dt>Quality</dt>
            <dd>{appliedQualityProfile(session.applied)}</dd>
          </div>
          <div>
            <dt>FPS</dt>
            <dd>{stats.rows.fps}</dd>
          </div>
          <div>
            <dt>Bitrate</dt>
            <dd>{stats.rows.bitrate}</dd>
          </div>
          <div title={LATENCY_TIP}>
            <dt>Latency</dt>
            <dd>{stats.rows.roundTripTime}</dd>
          </div>
        </dl>
        <span className={styles.secure}>
          <Lock size={12} aria-hidden="true" />
          Secure
        </span>
      </div>
    </article>
  );
}
