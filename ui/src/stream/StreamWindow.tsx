// The stream window: one workstation's screen, full size, with everything a viewing session carries.
// It is its own face of the console (`?view=stream`): no frame, no dashboard data; its first service
// call meets 401 and gets an access token through the shared refresh cookie.
import { Tooltip } from 'radix-ui';
import { useMemo } from 'react';
import type { ReactElement } from 'react';
import { StreamViewer } from './StreamViewer';
import { readStreamParams } from './texts';
import styles from './StreamWindow.module.css';

export function StreamWindow({ search }: { search?: string }): ReactElement {
  const params = useMemo(() => readStreamParams(search ?? window.location.search), [search]);
  return (
    <Tooltip.Provider>
      {params.vmId ? (
        <StreamViewer vmId={params.vmId} vmName={params.vmName} employee={params.employee} />
      ) : (
        <main className={styles.window} aria-label="Stream window">
          <p className={styles.centreText}>No VM specified for this view.</p>
        </main>
      )}
    </Tooltip.Provider>
  );
}
