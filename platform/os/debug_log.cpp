/*
 * Keeps one pointer to the installed log, null until one is set.
 */
#include "platform/os/debug_log.h"

namespace platform {

namespace {
DebugLog* g_debugLog = nullptr;
}

void InstallDebugLog(DebugLog* log) { g_debugLog = log; }

DebugLog* InstalledDebugLog() { return g_debugLog; }

}  // namespace platform
