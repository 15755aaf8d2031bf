#pragma once
// Ctrl+C, Ctrl+Break, closing the console and the end of the session, for a
// program started from a console.

namespace orvalis::win {

// `handler` runs on a thread of the system's; the process ends when it
// returns, so it should only ask the program to end and wait briefly.
void onConsoleClose(void (*handler)());

}  // namespace orvalis::win
