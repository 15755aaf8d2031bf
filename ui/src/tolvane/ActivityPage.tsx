// The Activity section: the full Tolvane event list.
import type { ReactElement } from 'react';
import { useEstate } from '../frame/hooks';
import { Panel } from '../kit/Panel';
import { TolvaneEventList } from './EventList';
import styles from './Tolvane.module.css';

export function ActivityPage(): ReactElement {
  const { rows } = useEstate();
  return (
    <div className={styles.page}>
      <h2 className={styles.title}>Tolvane Activity</h2>
      <Panel glass>
        <TolvaneEventList rows={rows} />
      </Panel>
    </div>
  );
}
