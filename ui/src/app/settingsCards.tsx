// Which page family's panel fills each injected card of the Settings page. A card left out shows
// "Not available yet" until its panel is registered here.
import type { SettingsCards } from '../settings/settingsCards';

export const SETTINGS_CARDS: SettingsCards = {};
