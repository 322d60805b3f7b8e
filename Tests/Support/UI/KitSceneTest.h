#pragma once

#include "Tests/Support/GameFixture.h"

namespace KestrumEngine
{
class GameObject;
}

namespace kestrum::test
{
// Widget kit tests over a running engine: game objects carrying kit components and small test
// scripts, the log recorded, the player loop on the virtual clock.
class KitSceneTest : public GameFixture
{
protected:
    static KestrumEngine::GameObject* NewHost(const char* name);
    // Entries of any kind logged since the test began.
    int LogCount() const;
};
}
