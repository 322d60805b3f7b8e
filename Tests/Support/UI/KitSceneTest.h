#pragma once

#include "Tests/Support/GameFixture.h"

#include <vector>

namespace KestrumEngine
{
class GameObject;
}

namespace kestrum::test
{
// Widget kit tests over a running engine: game objects carrying kit components and small test
// scripts, the log recorded, the player loop on the virtual clock. The objects made through
// NewHost are destroyed after the test, so no test sees another's components.
class KitSceneTest : public GameFixture
{
protected:
    void TearDown() override;

    KestrumEngine::GameObject* NewHost(const char* name);
    // Entries of any kind logged since the test began.
    int LogCount() const;

private:
    std::vector<int32_t> m_Hosts;
};
}
