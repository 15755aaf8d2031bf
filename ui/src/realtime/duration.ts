// How long a break has run or is planned to run, as the break toasts say it.

/** "under 1 min", "3 min", "2 h", "1 h 5 min"; minutes are rounded, halves upwards. */
export function breakDurationText(seconds: number): string {
  if (!(seconds >= 60)) return 'under 1 min';
  const minutes = Math.floor(seconds / 60 + 0.5);
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  if (hours === 0) return `${rest} min`;
  if (rest === 0) return `${hours} h`;
  return `${hours} h ${rest} min`;
}
