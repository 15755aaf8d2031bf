// The Live Monitoring page: many machines at once as live tiles, in a paged grid or as tabs.
import { useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { useEstate } from '../frame/hooks';
import { Button, IconButton } from '../kit/Button';
import { gridLayout, gridPage, orderForGrid, TILES_PER_PAGE_CHOICES, type TilesPerPage } from './grid';
import { LiveTile } from './LiveTile';
import { TabsView } from './TabsView';
import styles from './LivePage.module.css';

type View = 'grid' | 'tabs';

export function LivePage(): ReactElement {
  const estate = useEstate();
  const [view, setView] = useState<View>('grid');
  const [tilesPerPage, setTilesPerPage] = useState<TilesPerPage>(5);
  const [equalGrid, setEqualGrid] = useState(false);
  const [pageIndex, setPageIndex] = useState(0);

  const ordered = useMemo(() => orderForGrid(estate.rows), [estate.rows]);
  const page = gridPage(ordered, tilesPerPage, pageIndex);
  const layout = gridLayout(tilesPerPage, equalGrid, page.rows.length);

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h1 className={styles.title}>Live Monitoring</h1>
          <p className={styles.subtitle}>
            Authorized, audited sessions · audio &amp; remote control only with the employee&apos;s consent
          </p>
        </div>
        <div className={styles.controls}>
          <div className={styles.segment} role="group" aria-label="View">
            {(['grid', 'tabs'] as const).map((v) => (
              <button
                key={v}
                type="button"
                aria-pressed={view === v}
                className={styles.segmentButton}
                onClick={() => setView(v)}
              >
                {v === 'grid' ? 'Grid' : 'Tabs'}
              </button>
            ))}
          </div>
          {view === 'grid' && page.total > tilesPerPage && (
            <nav className={styles.pager} aria-label="Tile pages">
              <IconButton
                label="Previous page"
                size="sm"
                icon={<span aria-hidden="true">‹</span>}
                disabled={page.pageIndex === 0}
                onClick={() => setPageIndex(page.pageIndex - 1)}
              />
              <span className={styles.range} aria-live="polite">
                {page.rangeText}
              </span>
              <IconButton
                label="Next page"
                size="sm"
                icon={<span aria-hidden="true">›</span>}
                disabled={page.pageIndex >= page.pageCount - 1}
                onClick={() => setPageIndex(page.pageIndex + 1)}
              />
            </nav>
          )}
          {view === 'grid' && (
            <div className={styles.segment} role="group" aria-label="Tiles per page">
              {TILES_PER_PAGE_CHOICES.map((n) => (
                <button
                  key={n}
                  type="button"
                  aria-pressed={tilesPerPage === n}
                  className={styles.segmentButton}
                  onClick={() => {
                    setTilesPerPage(n);
                    setPageIndex(0);
                  }}
                >
                  {n}
                </button>
              ))}
            </div>
          )}
          {view === 'grid' && tilesPerPage === 5 && (
            <Button size="sm" aria-pressed={equalGrid} onClick={() => setEqualGrid((e) => !e)}>
              Equal grid
            </Button>
          )}
        </div>
      </header>

      {view === 'grid' ? (
        page.total === 0 ? (
          <p className={styles.empty}>No VMs registered yet</p>
        ) : (
          <GridTiles layout={layout} rows={page.rows} onOpenStream={estate.openStreamWindow} />
        )
      ) : (
        <TabsView rows={estate.rows} onOpenStream={estate.openStreamWindow} />
      )}
    </div>
  );
}

function GridTiles({
  layout,
  rows,
  onOpenStream,
}: {
  layout: ReturnType<typeof gridLayout>;
  rows: Parameters<typeof orderForGrid>[0];
  onOpenStream: Parameters<typeof LiveTile>[0]['onOpenStream'];
}): ReactElement {
  if (layout === 'featured') {
    return (
      <div className={styles.featured} data-layout="featured">
        <div className={styles.featuredTop}>
          {rows.slice(0, 2).map((row) => (
            <LiveTile key={row.id} row={row} large onOpenStream={onOpenStream} />
          ))}
        </div>
        <div className={styles.featuredBottom}>
          {rows.slice(2).map((row) => (
            <LiveTile key={row.id} row={row} onOpenStream={onOpenStream} />
          ))}
        </div>
      </div>
    );
  }
  if (layout === 'single') {
    return (
      <div className={styles.single} data-layout="single">
        {rows.map((row) => (
          <LiveTile key={row.id} row={row} large onOpenStream={onOpenStream} />
        ))}
      </div>
    );
  }
  return (
    <div className={styles.columns} data-layout="columns">
      {rows.map((row) => (
        <LiveTile key={row.id} row={row} onOpenStream={onOpenStream} />
      ))}
    </div>
  );
}
