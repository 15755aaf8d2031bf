// The current section's page. Keyed by section, so every visit starts the page afresh. A section
// whose tab is read-only shows its page as a read-only region: the data, a short note, and every edit
// control disabled (the pages mark their edit controls; the region decides).
import { memo, Suspense } from 'react';
import type { ComponentType, LazyExoticComponent, ReactElement } from 'react';
import { EmptyState } from '../kit/EmptyState';
import { ReadOnlyRegion } from '../kit/readOnly';
import { Spinner } from '../kit/Spinner';
import { ComingSoon } from './ComingSoon';
import { sectionLabel, type SectionId } from './sections';
import styles from './PageArea.module.css';

/** A section's page, loaded on first use; null shows the "coming soon" panel. */
export type SectionPage = LazyExoticComponent<ComponentType> | null;
export type SectionPages = Readonly<Record<SectionId, SectionPage>>;

export interface PageAreaProps {
  section: SectionId;
  allowed: readonly SectionId[];
  pages: SectionPages;
  /** The section's tab is "ReadOnly". */
  readOnly?: boolean;
}

/** Memoised: the frame re-renders on every estate change, and the pages follow the estate themselves. */
export const PageArea = memo(function PageArea({
  section,
  allowed,
  pages,
  readOnly = false,
}: PageAreaProps): ReactElement | null {
  if (allowed.length === 0) {
    return (
      <EmptyState
        title="No sections to show"
        text="Your account has no console sections. Ask a super administrator to check your role."
      />
    );
  }
  // Not allowed here: the frame is about to move to the first allowed section; show nothing of it.
  if (!allowed.includes(section)) return null;
  const Page = pages[section];
  return (
    <div key={section} className={styles.page}>
      <ReadOnlyRegion readOnly={readOnly}>
        {Page ? (
          <Suspense
            fallback={
              <div className={styles.loading}>
                <Spinner size={22} label={`Loading ${sectionLabel(section)}`} />
              </div>
            }
          >
            <Page />
          </Suspense>
        ) : (
          <ComingSoon label={sectionLabel(section)} />
        )}
      </ReadOnlyRegion>
    </div>
  );
});
