// The status bell's items and its accessible name.
import type { TabId } from './search';
import type { BreakRecord } from './types';
import { breakProgress, durationText } from './formats';

export interface StatusItem {
  id: string;
  title: string;
  detail: string;
  tab: TabId;
  urgent: boolean;
}

export function statusItems(unread: number, running: BreakRecord | null, nowMs: number): StatusItem[] {
  const items: StatusItem[] = [];
  if (unread > 0) {
    items.push({
      id: 'messages',
      title: `${unread} new ${unread === 1 ? 'reply' : 'replies'} from your administrators`,
      detail: 'Open Messages to read them.',
      tab: 'messages',
      urgent: true,
    });
  }
  if (running && !running.endedUtc) {
    const p = breakProgress(running.startedUtc, running.plannedDurationSeconds ?? 0, nowMs);
    items.push({
      id: 'break',
      title: p.over ? 'Your break is over its planned time' : 'You are on a break',
      detail: p.over
        ? `${durationText(p.elapsedSeconds)} so far · planned ${p.plannedMinutes} min. Open Schedule to end it.`
        : `${durationText(p.elapsedSeconds)} of ${p.plannedMinutes} min · screen keeps recording`,
      tab: 'schedule',
      urgent: p.over,
    });
  }
  return items;
}

export function bellLabel(items: readonly StatusItem[]): string {
  const urgent = items.filter((i) => i.urgent).length;
  if (urgent > 0) return `Status, ${urgent} needs attention`;
  if (items.length > 0) return `Status, ${items.length} ${items.length === 1 ? 'update' : 'updates'}`;
  return 'Status';
}
