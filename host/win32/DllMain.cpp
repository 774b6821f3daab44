/*
 * Every loader notification for this library goes to the attach handler.
 */
#include "host/win32/Bootstrap.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return vantor::AttachHandler(instance, reason);
}
