// The Tolvane event list for the Tolvane tab of the activity and audit page, loaded on first use.
import { lazy } from 'react';
import type { TolvaneEventListPanel } from '../security/logsPanels';

export const TOLVANE_EVENT_LIST: TolvaneEventListPanel = lazy(() =>
  import('../tolvane/EventList').then((module) => ({ default: module.TolvaneEventList })),
);
