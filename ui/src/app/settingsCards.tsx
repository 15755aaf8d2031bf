// Which page family's panel fills each injected card of the Settings page. A card left out shows
// "Not available yet" until its panel is registered here.
import type { ReactElement } from 'react';
import { useCapabilityCheck } from '../frame/hooks';
import { useReadOnly } from '../kit/readOnly';
import { RetentionPanel } from '../retention/RetentionPanel';
import type { SettingsCards } from '../settings/settingsCards';

/** Both retention editors; changing them needs "ManageDataRetention". */
function SettingsRetention(): ReactElement {
  const { capabilities } = useCapabilityCheck();
  const readOnly = useReadOnly();
  return <RetentionPanel canManage={capabilities.has('ManageDataRetention') && !readOnly} />;
}

export const SETTINGS_CARDS: SettingsCards = { retention: SettingsRetention };
