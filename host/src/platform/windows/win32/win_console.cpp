#include "platform/windows/win32/win_console.h"

#include <windows.h>

namespace orvalis::win {

namespace {

void (*closeHandler)() = nullptr;

BOOL WINAPI onControl(DWORD) {
  if (!closeHandler) return FALSE;
  closeHandler();
  // The system ends the process when this returns: give the event loop a
  // moment to write the profile on its way out.
  Sleep(2000);
  return TRUE;
}

}  // namespace

void onConsoleClose(void (*handler)()) {
  closeHandler = handler;
  SetConsoleCtrlHandler(onControl, TRUE);
}

}  // namespace orvalis::win
