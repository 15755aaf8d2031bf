// The Tolvane section: a tab bar of the visible tabs, each tab's section cards, the open section's page,
// and the remembered position.
import { useEffect, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { Tabs } from 'radix-ui';
import { ArrowLeft, Lock } from 'lucide-react';
import { ComingSoon } from '../frame/ComingSoon';
import { useCapabilityCheck } from '../frame/hooks';
import { Button } from '../kit/Button';
import { EmptyState } from '../kit/EmptyState';
import { Panel } from '../kit/Panel';
import { OverviewPage } from './OverviewPage';
import { SectionCards } from './parts';
import { TOLVANE_PAGES } from './sectionPages';
import {
  NAV_KEY,
  OLD_SECTION_KEY,
  SECTIONS,
  TABS,
  correctedPosition,
  parsePosition,
  positionValue,
  visibility,
  type Position,
  type SectionId,
  type TabId,
} from './sections';
import styles from './Tolvane.module.css';

function read(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

function write(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // A full or refused storage only loses the remembered position.
  }
}

export function TolvaneSection(): ReactElement {
  const { capabilities } = useCapabilityCheck();
  const { has, loaded } = capabilities;
  const [remembered, setRemembered] = useState<Position>(() =>
    parsePosition(read(NAV_KEY), read(OLD_SECTION_KEY)),
  );
  const visible = useMemo(() => visibility(has, loaded), [has, loaded]);
  const position = correctedPosition(remembered, visible);

  const positionText = position ? positionValue(position) : null;
  useEffect(() => {
    if (positionText !== null) write(NAV_KEY, positionText);
  }, [positionText]);

  if (!position) {
    return (
      <Panel glass>
        <EmptyState
          icon={<Lock size={22} />}
          title="You don’t have permission to use Tolvane."
          tone="danger"
        />
      </Panel>
    );
  }

  const goTo = (tab: TabId, section: SectionId | null): void => setRemembered({ tab, section });
  const tabSections = visible.sections.filter((s) => s.tab === position.tab);
  const tabLabel = TABS.find((t) => t.id === position.tab)!.label;
  const open = position.section ? SECTIONS.find((s) => s.id === position.section)! : null;
  const Page = open ? TOLVANE_PAGES[open.id] : null;

  return (
    <div className={styles.page}>
      <h1 className={styles.title}>Tolvane</h1>
      <Tabs.Root value={position.tab} onValueChange={(tab) => goTo(tab as TabId, null)}>
        <Tabs.List className={styles.tabList} aria-label="Tolvane sections">
          {TABS.filter((t) => visible.tabs.includes(t.id)).map((t) => (
            // Choosing the current tab again closes its open section too.
            <Tabs.Trigger key={t.id} value={t.id} className={styles.tab} onClick={() => goTo(t.id, null)}>
              {t.label}
            </Tabs.Trigger>
          ))}
        </Tabs.List>
        <Tabs.Content value={position.tab} className={styles.page}>
          {position.tab === 'overview' ? (
            <OverviewPage sections={visible.sections} onOpenSection={(id) => goTo(sectionTab(id), id)} />
          ) : open ? (
            <>
              <Button
                variant="ghost"
                className={styles.back}
                icon={<ArrowLeft size={16} />}
                onClick={() => goTo(position.tab, null)}
              >
                {tabLabel}
              </Button>
              {Page ? (
                <Page canManageSettings={has('TolvaneManageSettings')} />
              ) : (
                <ComingSoon label={open.label} />
              )}
            </>
          ) : (
            <SectionCards sections={tabSections} onOpen={(id) => goTo(position.tab, id)} />
          )}
        </Tabs.Content>
      </Tabs.Root>
    </div>
  );
}

function sectionTab(id: SectionId): TabId {
  return SECTIONS.find((s) => s.id === id)!.tab;
}
