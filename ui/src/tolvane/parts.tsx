// Small pieces the Tolvane pages share: the state switch, the risk text, the section cards and the
// event summary tiles.
import type { ReactElement } from 'react';
import { Switch } from 'radix-ui';
import { ChevronRight } from 'lucide-react';
import type { TolvaneSectionEntry, SectionId } from './sections';
import type { EventSummary, Risk } from './types';
import styles from './Tolvane.module.css';

export function StateSwitch({
  name,
  blocked,
  disabled,
  onFlip,
}: {
  name: string;
  blocked: boolean;
  disabled: boolean;
  onFlip: (block: boolean) => void;
}): ReactElement {
  return (
    <span className={styles.state}>
      <Switch.Root
        className={styles.switch}
        checked={blocked}
        disabled={disabled}
        aria-label={`${blocked ? 'Allow' : 'Block'} ${name}`}
        onCheckedChange={(on) => onFlip(on)}
      >
        <Switch.Thumb className={styles.thumb} />
      </Switch.Root>
      <span className={blocked ? styles.stateBlocked : styles.stateAllowed}>
        {blocked ? 'BLOCKED' : 'ALLOWED'}
      </span>
    </span>
  );
}

export function RiskText({ risk }: { risk: Risk | string }): ReactElement {
  return <span className={`${styles.riskText} ${styles[`risk_${risk}`] ?? ''}`}>{risk.toUpperCase()}</span>;
}

export function SectionCards({
  sections,
  onOpen,
}: {
  sections: readonly TolvaneSectionEntry[];
  onOpen: (id: SectionId) => void;
}): ReactElement {
  return (
    <div className={styles.cards}>
      {sections.map((s) => (
        <button key={s.id} type="button" className={styles.card} onClick={() => onOpen(s.id)}>
          <span className={styles.cardText}>
            <span className={styles.cardLabel}>{s.label}</span>
            <span className={styles.cardBlurb}>{s.blurb}</span>
          </span>
          <ChevronRight size={18} aria-hidden="true" />
        </button>
      ))}
    </div>
  );
}

const TILES: readonly [keyof Omit<EventSummary, 'topBlockedDomains'>, string, string][] = [
  ['total', 'Events (24 h)', 'purple'],
  ['blocked', 'Blocked', 'red'],
  ['alerted', 'Flagged', 'amber'],
  ['allowed', 'Allowed', 'green'],
];

export function SummaryTiles({ summary }: { summary: EventSummary }): ReactElement {
  return (
    <div className={styles.tiles}>
      {TILES.map(([field, label, tone]) => (
        <div key={field} className={styles.tile}>
          <span className={styles.tileLabel}>{label}</span>
          <span className={`${styles.tileValue} ${styles[`tone_${tone}`]}`}>{summary[field]}</span>
        </div>
      ))}
    </div>
  );
}

export function TopBlocked({
  summary,
  label,
  limit,
}: {
  summary: EventSummary;
  label: string;
  limit: number;
}): ReactElement | null {
  if (summary.topBlockedDomains.length === 0) return null;
  return (
    <div className={styles.chips}>
      <p className={styles.sectionLabel}>{label}</p>
      {summary.topBlockedDomains.slice(0, limit).map((d) => (
        <span key={d.domain} className={styles.chip}>
          {d.domain} <strong>{d.count}</strong>
        </span>
      ))}
    </div>
  );
}
