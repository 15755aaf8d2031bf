// Cards of the Settings page that belong to other page families, which this page may not import:
// the composition root hands them in.
//
//   <SettingsCardsContext.Provider value={{ retention: RetentionPanel }}>…</SettingsCardsContext.Provider>
import { createContext, useContext, type ComponentType } from 'react';

export interface SettingsCards {
  /** The retention panel for both kinds, inside the "Storage & Retention" card. */
  retention?: ComponentType;
}

export const SettingsCardsContext = createContext<SettingsCards>({});

export const useSettingsCards = (): SettingsCards => useContext(SettingsCardsContext);
