// What the desktop host's own system is called in texts: its start-at-sign-in entry is "Start with
// Windows" there, and plainly "Start at sign-in" elsewhere (the host also runs on Linux).

/** The label of the start-at-sign-in choice for the system the page runs on. */
export function startAtSignInLabel(userAgent: string = navigator.userAgent): string {
  return /\bWindows\b/.test(userAgent) ? 'Start with Windows' : 'Start at sign-in';
}
