#pragma once

#include <string>

namespace shell
{
class HeadlessHost;
class TouchInjector;

// Runs an input script on a host without a display: life-cycle lines ("launch", "refresh 30", ...)
// and touch lines ("touch-down 1 160 240", see ParseFingerEventLine) in order, the touches reaching
// the injector stamped with the host's virtual time: 1/60 second per refresh handled so far. Every
// line is checked before any runs; false, with the first bad line named in the error, when one is
// wrong.
bool RunInputScript(HeadlessHost& host, TouchInjector& touches, const std::string& script, std::string& error);
}
