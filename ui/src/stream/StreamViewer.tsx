// One machine's viewing session on screen: the ticket, the media, and every control around the picture.
import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from 'react';
import type { ReactElement } from 'react';
import { isDesktop } from '../host/bridge';
import { usePoller } from '../kit/usePoller';
import { changeStreamQuality } from '../realtime/viewing/api';
import { ViewingSessionController } from '../realtime/viewing/controller';
import { QUALITY_PRESETS, type AppliedQuality, type QualityPreset } from '../realtime/viewing/types';
import { findWorkstation, type ListPlace } from '../workstations/api';
import { captureStateLabel } from '../workstations/status';
import type { WorkstationDisplay, WorkstationRecord } from '../workstations/types';
import { CallControl } from './CallControl';
import { ChatPanel } from './ChatPanel';
import { ControlBar } from './ControlBar';
import type { FitMode } from './pointer';
import { sourceResolutionText } from './sourceResolution';
import { StatsOverlay } from './StatsOverlay';
import { StreamCentre } from './StreamCentre';
import {
  callStartError,
  capabilityPill,
  chatMessageId,
  sessionDurationText,
  unreadCount,
  windowTitle,
} from './texts';
import { useRemoteControl } from './useRemoteControl';
import { useStreamMedia } from './useStreamMedia';
import { usePublishedFigures, useStreamStats } from './useStreamStats';
import { useFadingControls, useLeaving, useSecondClock, useSingleViewer } from './useWindowBehaviour';
import styles from './StreamWindow.module.css';

export const RECORD_READ_MS = 10_000;
export const STOPPED_TEXT = 'Session stopped. You can close this tab now.';
export const FROZEN_TEXT = 'No new frames — feed may be frozen';
const MIC_ERROR = 'Microphone unavailable — allow access for this site, then try again.';
const UNMUTE_TIP =
  "Audio is muted — the browser blocked autoplay with sound. Click to turn on listen (this machine's system audio).";

const asPreset = (label: string): QualityPreset | null =>
  (QUALITY_PRESETS as readonly string[]).includes(label) ? (label as QualityPreset) : null;

export interface StreamViewerProps {
  vmId: string;
  vmName: string;
  employee: string;
}

export function StreamViewer({ vmId, vmName, employee }: StreamViewerProps): ReactElement {
  const [controller] = useState(() => new ViewingSessionController(vmId));
  const subscribe = useCallback((listener: () => void) => controller.subscribe(listener), [controller]);
  const view = useSyncExternalStore(subscribe, () => controller.snapshot);
  const [startedAt] = useState(() => Date.now());
  const videoRef = useRef<HTMLVideoElement | null>(null);
  const areaRef = useRef<HTMLDivElement | null>(null);

  const [qualityLabel, setQualityLabel] = useState<string>('Balanced');
  const [applied, setApplied] = useState<AppliedQuality | null>(null);
  const [qualityError, setQualityError] = useState<string | null>(null);
  const [selectedDisplayId, setSelectedDisplayId] = useState<string | null>(null);
  const [record, setRecord] = useState<WorkstationRecord | null>(null);
  const [fitMode, setFitMode] = useState<FitMode>('fit');
  const [controlOn, setControlOn] = useState(false);
  const [overlayShown, setOverlayShown] = useState(true);
  const [chatOpen, setChatOpen] = useState(false);
  const [seen, setSeen] = useState(0);
  const [exited, setExited] = useState(false);
  const [stoppedShown, setStoppedShown] = useState(false);
  const reconnectPending = useRef(false);
  const talkGeneration = useRef(0);

  const authorized = view.state === 'authorized';
  const ticket = authorized ? view.ticket : null;
  const { session, dispatch, media, unmute } = useStreamMedia(ticket, !exited, videoRef, {
    onConnected: () => {
      if (!reconnectPending.current) return;
      reconnectPending.current = false;
      controller.logEvent('ConnectionRestored');
    },
    onSessionEnded: () => controller.forgetSession(),
  });
  const mediaRef = useRef(media);
  useEffect(() => {
    mediaRef.current = media;
  });
  const connected = session.media === 'connected';
  const stats = useStreamStats(media?.peer ?? null, connected, videoRef);
  usePublishedFigures(vmId, connected ? stats.rows : null);
  const now = useSecondClock(authorized);
  const controls = useFadingControls();

  useEffect(() => {
    document.title = windowTitle(vmName);
  }, [vmName]);

  // Start: the service chooses display and quality. Going away without a stop stops with "Closed".
  useEffect(() => {
    void controller.requestTicket(null, null);
    return () => void controller.stop('Closed');
  }, [controller]);
  useLeaving(() => controller.stopOnUnload('Closed'));

  const closeWindow = useCallback(() => {
    window.close();
    // Still here (a window the console did not open cannot close itself): say so.
    window.setTimeout(() => setStoppedShown(true), 300);
  }, []);
  useSingleViewer(vmId, () => {
    setExited(true);
    void controller.stop('Closed');
    closeWindow();
  });

  useEffect(() => {
    const quality = view.ticket?.appliedQuality;
    if (!quality) return;
    setQualityLabel(quality.profile);
    setApplied(quality);
  }, [view.ticket]);

  // The machine's own record: found once in the list, then read from the page it was on.
  const recordPlace = useRef<ListPlace | null>(null);
  usePoller(
    () =>
      findWorkstation(vmId, recordPlace.current).then(
        (found) => {
          recordPlace.current = found?.place ?? null;
          setRecord(found?.record ?? null);
        },
        () => undefined,
      ),
    RECORD_READ_MS,
  );

  // Control is on only while it is possible: permitted, playing, and the channel open.
  const controlPossible = !!ticket?.remoteControlPermitted && connected && session.channelOpen;
  useEffect(() => {
    if (!controlPossible) setControlOn(false);
  }, [controlPossible]);
  useRemoteControl({
    on: controlOn && controlPossible,
    channel: media?.input ?? null,
    areaRef,
    videoRef,
    fitMode,
    onEscape: () => setControlOn(false),
  });

  // Talk stops with the stream.
  const talkBusy = session.talking || session.openingMic;
  useEffect(() => {
    if (connected || !talkBusy) return;
    talkGeneration.current += 1;
    mediaRef.current?.talk?.stop();
    dispatch({ type: 'patch', patch: { talking: false, openingMic: false } });
  }, [connected, talkBusy, dispatch]);

  useEffect(() => {
    if (chatOpen || seen > session.messages.length) setSeen(session.messages.length);
  }, [chatOpen, seen, session.messages.length]);

  const requestAgain = (): void => {
    void controller.requestTicket(selectedDisplayId, asPreset(qualityLabel));
  };
  const reconnect = (): void => {
    controller.logEvent('ConnectionLost', { reason: 'manual reconnect' });
    reconnectPending.current = true;
    requestAgain();
  };
  const chooseQuality = (preset: QualityPreset): void => {
    const id = controller.snapshot.sessionId;
    if (!id) {
      setQualityError('Not streaming yet.');
      return;
    }
    changeStreamQuality(id, preset).then(
      (result) => {
        setQualityLabel(result.profile);
        setApplied(result);
        setQualityError(null);
      },
      (error: unknown) =>
        setQualityError(
          error instanceof Error && error.message ? error.message : 'Failed to change quality.',
        ),
    );
  };
  const chooseDisplay = (display: WorkstationDisplay): void => {
    setSelectedDisplayId(display.id);
    // Logged on the session being replaced, before the new ticket takes its place.
    controller.logEvent('DisplayChanged', {
      displayId: display.id,
      displayIndex: display.displayIndex,
      friendlyName: display.friendlyName,
    });
    void controller.requestTicket(display.id, asPreset(qualityLabel));
  };
  const toggleControl = (): void => {
    if (controlOn) {
      setControlOn(false);
      return;
    }
    if (!controlPossible) return;
    setControlOn(true);
    // Keys go to the machine from the picture, so the picture takes the focus.
    areaRef.current?.focus({ preventScroll: true });
  };
  const toggleTalk = (): void => {
    const talk = media?.talk;
    if (!talk) return;
    const generation = ++talkGeneration.current;
    const patch = (p: Parameters<typeof dispatch>[0]): void => {
      if (generation === talkGeneration.current) dispatch(p);
    };
    if (talkBusy) {
      talk.stop();
      dispatch({ type: 'patch', patch: { talking: false, openingMic: false } });
      return;
    }
    dispatch({ type: 'patch', patch: { openingMic: true, micError: null } });
    talk.start().then(
      () => patch({ type: 'patch', patch: { talking: true, openingMic: false } }),
      () => patch({ type: 'patch', patch: { openingMic: false, micError: MIC_ERROR } }),
    );
  };
  const startCall = (): void => {
    const current = media;
    if (!current) return;
    dispatch({ type: 'patch', patch: { callStatus: null } });
    current.signalling.startMicCall().then(
      () => {
        if (mediaRef.current === current) dispatch({ type: 'ringing' });
      },
      (error: unknown) => {
        if (mediaRef.current === current)
          dispatch({ type: 'patch', patch: { callStatus: callStartError(error) } });
      },
    );
  };
  const endCall = (): void => {
    dispatch({ type: 'patch', patch: { call: 'idle', employeeMuted: false, callStatus: null } });
    media?.signalling.endMicCall().catch(() => undefined);
  };
  const sendChat = async (text: string): Promise<void> => {
    const current = media;
    try {
      if (!current) throw new Error('Message could not be sent.');
      await current.signalling.sendChat(text);
    } catch (error) {
      const message = error instanceof Error && error.message ? error.message : 'Message could not be sent.';
      dispatch({ type: 'patch', patch: { chatError: message } });
      throw error;
    }
    dispatch({ type: 'message', message: { id: chatMessageId(), from: 'operator', text, ts: Date.now() } });
    dispatch({ type: 'patch', patch: { chatError: null } });
  };
  const toggleFullScreen = async (): Promise<void> => {
    try {
      if (document.fullscreenElement) {
        await document.exitFullscreen();
        controller.logEvent('FullScreenExited');
      } else {
        await document.documentElement.requestFullscreen();
        controller.logEvent('FullScreenEntered');
      }
    } catch {
      // refused by the platform: nothing changed, nothing to log
    }
  };
  const exit = (): void => {
    setExited(true);
    void controller.stop('Explicit');
    // The host's stream windows carry no bridge and close like a browser's. A window with the bridge is
    // the console's own: it never closes, it goes back to the console.
    if (isDesktop()) {
      const back = new URL(window.location.href);
      back.search = '';
      back.hash = '';
      window.location.assign(back.toString());
      return;
    }
    closeWindow();
  };

  const captureLabel = captureStateLabel(record?.captureState);
  const warning = !connected || stoppedShown ? null : (captureLabel ?? (stats.stalled ? FROZEN_TEXT : null));
  const displays = record?.displays ?? [];

  return (
    <main
      className={styles.window}
      aria-label="Stream window"
      onMouseMove={controls.show}
      onFocus={controls.show}
    >
      {authorized && !exited && (
        <div
          ref={areaRef}
          className={[styles.stage, controlOn ? styles.controlling : ''].filter(Boolean).join(' ')}
          role="application"
          aria-label="Remote screen"
          tabIndex={0}
        >
          <video
            ref={videoRef}
            className={[
              styles.video,
              fitMode === 'native' ? styles.native : '',
              connected ? '' : styles.waiting,
            ]
              .filter(Boolean)
              .join(' ')}
            playsInline
            muted
          />
        </div>
      )}

      <StreamCentre
        ticketState={view.state}
        media={session.media}
        error={view.error}
        onRetry={requestAgain}
        onReconnect={requestAgain}
      />

      {ticket && (
        <div className={styles.topLeft}>
          <span className={styles.livePill}>
            <span className={styles.liveDot} aria-hidden="true" />
            LIVE · {capabilityPill(ticket)}
          </span>
          {controlOn && <span className={styles.controlPill}>CONTROL ACTIVE</span>}
        </div>
      )}

      <div className={styles.topCentre}>
        {warning && (
          <p className={styles.warning} role="alert">
            {warning}
          </p>
        )}
        {ticket?.audioPermitted && connected && session.audioBlocked && (
          <button type="button" className={styles.unmute} title={UNMUTE_TIP} onClick={() => void unmute()}>
            Click to unmute
          </button>
        )}
      </div>

      {ticket && overlayShown && (
        <div className={styles.topRight}>
          <StatsOverlay
            sourceResolution={sourceResolutionText(
              record?.sourceResolution,
              record?.displays,
              selectedDisplayId,
            )}
            rows={stats.rows}
            latency={stats.latency}
            duration={sessionDurationText(now - startedAt)}
          />
        </div>
      )}

      {/* One row along the bottom: the bar never runs over the call control or the open chat. */}
      <div className={styles.bottomDock}>
        <div className={styles.dockLeft}>
          {ticket?.microphonePermitted && (
            <CallControl
              call={session.call}
              connected={connected}
              employeeMuted={session.employeeMuted}
              status={session.callStatus}
              onStart={startCall}
              onEnd={endCall}
            />
          )}
        </div>
        <div className={styles.dockCentre}>
          <ControlBar
            shown={controls.shown}
            employee={employee}
            vmName={vmName}
            authorized={authorized}
            connected={connected}
            qualityLabel={qualityLabel}
            applied={applied}
            qualityError={qualityError}
            onQuality={chooseQuality}
            fitMode={fitMode}
            onToggleFit={() => setFitMode((m) => (m === 'fit' ? 'native' : 'fit'))}
            displays={displays}
            selectedDisplayId={selectedDisplayId}
            onDisplay={chooseDisplay}
            onReconnect={reconnect}
            remoteControlPermitted={!!ticket?.remoteControlPermitted}
            controlOn={controlOn}
            channelOpen={session.channelOpen}
            onToggleControl={toggleControl}
            talkAvailable={session.talkAvailable}
            talking={session.talking}
            openingMic={session.openingMic}
            micError={session.micError}
            onToggleTalk={toggleTalk}
            onFullScreen={() => void toggleFullScreen()}
            onToggleOverlay={() => setOverlayShown((s) => !s)}
            onExit={exit}
          />
        </div>
        <div className={styles.dockRight}>
          {ticket?.twoWayChat && (
            <ChatPanel
              open={chatOpen}
              messages={session.messages}
              unread={unreadCount(session.messages, seen)}
              error={session.chatError}
              connected={connected}
              onOpen={() => setChatOpen(true)}
              onClose={() => setChatOpen(false)}
              onSend={sendChat}
            />
          )}
        </div>
      </div>

      {stoppedShown && (
        <div className={styles.stopped} role="status">
          {STOPPED_TEXT}
        </div>
      )}
    </main>
  );
}
