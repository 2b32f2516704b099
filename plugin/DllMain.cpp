// The start-up routine of the Windows DLL: the plug-in starts no threads and
// needs no per-thread notifications, so it turns them off on attach.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
