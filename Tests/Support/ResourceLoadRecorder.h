#pragma once

#include <string>

namespace KestrumEngine
{
class Object;
}

namespace kestrum::test
{
// Stands in for the engine's resource load: every load is counted and its path noted, and the
// object set here is what every load finds (null: nothing).
struct ResourceLoadRecorder
{
    // Installs the load (also over one a wrapper bound already) and clears what earlier tests left.
    static void Install();

    static inline KestrumEngine::Object* stored = nullptr;
    static inline int loads = 0;
    static inline std::string lastPath;
};
}
