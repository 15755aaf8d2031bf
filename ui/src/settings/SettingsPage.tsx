// The Settings section: the agents' operational settings, storage and retention, software releases,
// and the privacy overview.
import type { ReactElement } from 'react';
import { Panel } from '../kit/Panel';
import { OperationalSettingsCard } from './OperationalSettingsCard';
import { PrivacyOverview } from './PrivacyOverview';
import { useSettingsCards } from './settingsCards';
import { SoftwareReleasesCard } from './SoftwareReleasesCard';
import styles from './Settings.module.css';

export function SettingsPage(): ReactElement {
  const { retention: Retention } = useSettingsCards();
  return (
    <div className={styles.page}>
      <OperationalSettingsCard />
      <Panel
        glass
        title="Storage & Retention"
        aria-label="Storage & Retention"
        description="Automatic deletion of screen recordings and screenshots, set independently. Removes the record and the stored file."
      >
        {Retention ? <Retention /> : <p className={styles.quiet}>Not available yet</p>}
      </Panel>
      <SoftwareReleasesCard />
      <PrivacyOverview />
    </div>
  );
}
