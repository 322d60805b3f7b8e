#pragma once

// The native side's status: this host has none to report, so the query answers 0 and a request
// changes nothing.
extern "C" int GetPluginStatus();
extern "C" void RequestPluginStatus(int status);
