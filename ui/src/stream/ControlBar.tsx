// The control bar at the bottom of the stream window.
import { DropdownMenu } from 'radix-ui';
import {
  Eye,
  Gauge,
  Hand,
  LogOut,
  Maximize,
  Mic,
  Monitor,
  MousePointer2,
  RefreshCw,
  Scan,
  ShieldCheck,
  ShieldOff,
} from 'lucide-react';
import { forwardRef } from 'react';
import type { ButtonHTMLAttributes, ReactElement } from 'react';
import { QUALITY_PRESETS, type AppliedQuality, type QualityPreset } from '../realtime/viewing/types';
import type { WorkstationDisplay } from '../workstations/types';
import type { FitMode } from './pointer';
import { appliedQualityText } from './texts';
import { Tip } from './Tip';
import styles from './ControlBar.module.css';

export interface ControlBarProps {
  shown: boolean;
  employee: string;
  vmName: string;
  authorized: boolean;
  connected: boolean;
  qualityLabel: string;
  applied: AppliedQuality | null;
  qualityError: string | null;
  onQuality(preset: QualityPreset): void;
  fitMode: FitMode;
  onToggleFit(): void;
  displays: readonly WorkstationDisplay[];
  selectedDisplayId: string | null;
  onDisplay(display: WorkstationDisplay): void;
  onReconnect(): void;
  remoteControlPermitted: boolean;
  controlOn: boolean;
  channelOpen: boolean;
  onToggleControl(): void;
  talkAvailable: boolean;
  talking: boolean;
  openingMic: boolean;
  micError: string | null;
  onToggleTalk(): void;
  onFullScreen(): void;
  onToggleOverlay(): void;
  onExit(): void;
}

const CONTROL_TIPS = {
  waiting: 'Waiting for the stream to connect',
  take: 'Take control — send keyboard and mouse to this machine',
  release: 'Release control — stop sending keyboard and mouse to this machine',
  noChannel:
    'The control channel has not opened for this session, so keyboard and mouse cannot reach this machine. Reconnect the stream; if it persists the agent did not accept the control channel.',
};

const BarButton = forwardRef<
  HTMLButtonElement,
  { active?: boolean } & ButtonHTMLAttributes<HTMLButtonElement>
>(function BarButton({ children, active, className, ...rest }, ref): ReactElement {
  return (
    <button
      ref={ref}
      type="button"
      className={[styles.button, active ? styles.active : '', className].filter(Boolean).join(' ')}
      {...rest}
    >
      {children}
    </button>
  );
});

export function ControlBar(p: ControlBarProps): ReactElement {
  const appliedText = appliedQualityText(p.applied);
  const selected = p.displays.find((d) => d.id === p.selectedDisplayId);
  const controlTip = !p.connected
    ? CONTROL_TIPS.waiting
    : !p.channelOpen
      ? CONTROL_TIPS.noChannel
      : p.controlOn
        ? CONTROL_TIPS.release
        : CONTROL_TIPS.take;
  const talkTip = p.talking
    ? 'Stop talking — releases your microphone'
    : p.openingMic
      ? 'Opening your microphone…'
      : 'Talk — opens your microphone for as long as you are speaking to this machine';

  return (
    <div
      className={[styles.bar, p.shown ? '' : styles.hidden].filter(Boolean).join(' ')}
      aria-label="Stream controls"
      role="toolbar"
    >
      <div className={styles.who}>
        <span className={styles.name}>{p.employee || p.vmName}</span>
        <span className={styles.vm}>{p.vmName}</span>
      </div>

      <div className={styles.group}>
        {p.qualityError && (
          <p className={styles.error} role="alert">
            {p.qualityError}
          </p>
        )}
        <DropdownMenu.Root>
          <DropdownMenu.Trigger asChild>
            <BarButton aria-label={`Quality: ${p.qualityLabel}${appliedText ? ` ${appliedText}` : ''}`}>
              <Gauge size={16} aria-hidden="true" />
              {p.qualityLabel}
              {/* Spaced, so the words on the button read as they do in its name. */}
              {appliedText && <span className={styles.detail}> {appliedText}</span>}
            </BarButton>
          </DropdownMenu.Trigger>
          <DropdownMenu.Portal>
            <DropdownMenu.Content className={styles.menu} side="top" sideOffset={8}>
              <DropdownMenu.RadioGroup value={p.qualityLabel}>
                {QUALITY_PRESETS.map((preset) => (
                  <DropdownMenu.RadioItem
                    key={preset}
                    value={preset}
                    className={styles.item}
                    onSelect={() => p.onQuality(preset)}
                  >
                    {preset}
                  </DropdownMenu.RadioItem>
                ))}
              </DropdownMenu.RadioGroup>
            </DropdownMenu.Content>
          </DropdownMenu.Portal>
        </DropdownMenu.Root>
      </div>

      <Tip text="Toggle fit-to-screen / native 1:1">
        <BarButton onClick={p.onToggleFit}>
          <Scan size={16} aria-hidden="true" />
          {p.fitMode === 'fit' ? 'Fit to Screen' : 'Native 1:1'}
        </BarButton>
      </Tip>

      {p.displays.length > 1 && (
        <DropdownMenu.Root>
          <DropdownMenu.Trigger asChild>
            <BarButton>
              <Monitor size={16} aria-hidden="true" />
              {selected ? selected.friendlyName : 'All Displays'}
            </BarButton>
          </DropdownMenu.Trigger>
          <DropdownMenu.Portal>
            <DropdownMenu.Content className={styles.menu} side="top" sideOffset={8}>
              <DropdownMenu.RadioGroup value={p.selectedDisplayId ?? ''}>
                {p.displays.map((d) => (
                  <DropdownMenu.RadioItem
                    key={d.id}
                    value={d.id}
                    className={styles.item}
                    onSelect={() => p.onDisplay(d)}
                  >
                    {`${d.friendlyName} (${d.width}×${d.height})`}
                  </DropdownMenu.RadioItem>
                ))}
              </DropdownMenu.RadioGroup>
            </DropdownMenu.Content>
          </DropdownMenu.Portal>
        </DropdownMenu.Root>
      )}

      <Tip text="Reconnect">
        <BarButton aria-label="Reconnect" onClick={p.onReconnect}>
          <RefreshCw size={16} aria-hidden="true" />
        </BarButton>
      </Tip>

      {p.remoteControlPermitted && (
        <Tip text={controlTip}>
          <BarButton
            active={p.controlOn}
            aria-pressed={p.controlOn}
            disabled={!p.connected || !p.channelOpen}
            onClick={p.onToggleControl}
          >
            {p.controlOn ? (
              <Hand size={16} aria-hidden="true" />
            ) : (
              <MousePointer2 size={16} aria-hidden="true" />
            )}
            {p.controlOn ? 'Release Control' : 'Take Control'}
          </BarButton>
        </Tip>
      )}

      {p.talkAvailable && (
        <div className={styles.group}>
          {p.micError && (
            <p className={styles.error} role="alert">
              {p.micError}
            </p>
          )}
          <Tip text={talkTip}>
            <BarButton
              active={p.talking}
              aria-pressed={p.talking}
              disabled={!p.connected}
              onClick={p.onToggleTalk}
            >
              <Mic size={16} aria-hidden="true" />
              {p.talking ? 'Talking…' : p.openingMic ? 'Opening mic…' : 'Talk'}
            </BarButton>
          </Tip>
        </div>
      )}

      <Tip text="Full screen">
        <BarButton aria-label="Full screen" onClick={p.onFullScreen}>
          <Maximize size={16} aria-hidden="true" />
        </BarButton>
      </Tip>
      <Tip text="Toggle technical overlay">
        <BarButton aria-label="Toggle technical overlay" onClick={p.onToggleOverlay}>
          <Eye size={16} aria-hidden="true" />
        </BarButton>
      </Tip>

      <span className={p.authorized ? styles.secure : styles.insecure}>
        {p.authorized ? (
          <ShieldCheck size={14} aria-hidden="true" />
        ) : (
          <ShieldOff size={14} aria-hidden="true" />
        )}
        {p.authorized ? 'Secure Connection' : 'Not connected'}
      </span>

      <BarButton className={styles.exit} onClick={p.onExit}>
        <LogOut size={16} aria-hidden="true" />
        Exit Stream
      </BarButton>
    </div>
  );
}
