// The drawer's Metrics tab: the machine's usage figures and, while this console watches it live, the
// measured stream quality ("—" otherwise: nothing is shown as measured that was not).
import type { ReactElement } from 'react';
import { Cpu, MemoryStick, Network } from 'lucide-react';
import type { LucideIcon } from 'lucide-react';
import { useLiveFigures } from '../realtime/viewing/liveFigures';
import type { WorkstationRow } from '../workstations/types';
import { CPU_THRESHOLDS, MEMORY_THRESHOLDS, usageVerdict } from '../workstations/usage';
import type { UsageThresholds } from '../workstations/usage';
import { Section } from './Section';
import styles from './WorkstationDrawer.module.css';

const NETWORK_THRESHOLDS: UsageThresholds = { high: 80, moderate: 60 };

export function MetricsTab({ row }: { row: WorkstationRow }): ReactElement {
  const figures = useLiveFigures(row.id);
  if (row.status !== 'connected') {
    return (
      <Section title="CURRENT PERFORMANCE">
        <div className={styles.unavailable}>
          <p className={styles.emptyTitle}>Metrics unavailable</p>
          <p className={styles.muted}>
            {row.status === 'connecting' ? 'VM is connecting…' : 'VM is offline'}
          </p>
        </div>
      </Section>
    );
  }
  const dash = '—';
  return (
    <Section title="CURRENT PERFORMANCE">
      <UsagePanel title="CPU Usage" icon={Cpu} value={row.cpu} thresholds={CPU_THRESHOLDS} />
      <UsagePanel title="RAM Usage" icon={MemoryStick} value={row.ram} thresholds={MEMORY_THRESHOLDS} />
      <UsagePanel title="Network Usage" icon={Network} value={row.net} thresholds={NETWORK_THRESHOLDS} />
      <div className={styles.quality} role="group" aria-label="STREAM QUALITY">
        <div className={styles.sectionTitle}>STREAM QUALITY</div>
        <dl className={styles.facts}>
          <QualityRow label="Resolution" value={figures?.resolution ?? dash} />
          <QualityRow label="Frame Rate" value={figures ? `${figures.fps} FPS` : dash} />
          <QualityRow label="Bitrate" value={figures?.bitrate ?? dash} />
          <QualityRow label="Latency" value={figures?.latency ?? dash} />
          <QualityRow label="Connection Quality" value={row.netLabel} />
        </dl>
      </div>
    </Section>
  );
}

function QualityRow({ label, value }: { label: string; value: string }): ReactElement {
  return (
    <div className={styles.fact}>
      <dt>{label}</dt>
      <dd className={styles.mono}>{value}</dd>
    </div>
  );
}

function UsagePanel({
  title,
  icon: Icon,
  value,
  thresholds,
}: {
  title: string;
  icon: LucideIcon;
  value: number | null;
  thresholds: UsageThresholds;
}): ReactElement {
  const u = usageVerdict(value, thresholds);
  return (
    <div className={styles.usagePanel}>
      <div className={styles.usageHead}>
        <Icon size={16} aria-hidden="true" className={styles.usageIcon} data-colour={u.colour ?? undefined} />
        <span>{title}</span>
        <span className={styles.usageValue} data-colour={u.colour ?? undefined}>
          {u.text}
        </span>
      </div>
      {u.measured ? (
        <div
          className={styles.usageTrack}
          role="meter"
          aria-label={title}
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={u.fill}
        >
          <span
            className={styles.usageFill}
            data-colour={u.colour ?? undefined}
            style={{ width: `${u.fill}%` }}
          />
        </div>
      ) : (
        // Nothing measured: an empty track, no meter without a value; the text above says so.
        <div className={styles.usageTrack} aria-hidden="true" />
      )}
      <div className={styles.usageScale}>
        {u.measured && <span>0%</span>}
        <span className={u.verdict === 'High' ? styles.strong : undefined}>{u.verdict}</span>
        {u.measured && <span>100%</span>}
      </div>
    </div>
  );
}
