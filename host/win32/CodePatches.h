#pragma once
#include "base/StartupLog.h"
#include "hook/Hook.h"
#include "hook/win32/ThreadFreezer.h"

namespace vantor {

// Rewrites the host's code at its three places: the skip jump, the call that now reaches
// NullCall, and the call that now goes through HostCallGate. As the detours are written: the
// pages are made writable first (each page's protection is put back afterwards), then every
// other thread of the process is held while each place is written whole, so no thread runs a
// call half written. All three or none: MemoryProtect when a page cannot be made writable,
// ThreadsNotFrozen when a thread cannot be held. `list` names the threads to hold.
hook::HookStatus ApplyCodePatches(hook::ListThreadsFn list = &hook::ListOtherThreads);

// One line per place for the start-up log, from ApplyCodePatches's one status: each place
// written with Ok, otherwise none, each line saying why.
void LogCodePatches(StartupLog& log, hook::HookStatus status);

} // namespace vantor
