/*
 * Answers each status query with 0 and ignores the requests.
 */
#include "Assets/Plugins/iOS/PluginStatusNative.h"

extern "C" int GetPluginStatus()
{
    return 0;
}

extern "C" void RequestPluginStatus(int) {}
