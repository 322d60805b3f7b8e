#pragma once

#include "Runtime/Settings/Input/InputManager.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/GameFixture.h"

#include <optional>
#include <vector>

namespace KestrumEngine
{
class GameObject;
}

namespace kestrum::test
{
// Widget kit tests over a running engine: game objects carrying kit components and small test
// scripts, the log recorded, the player loop on the virtual clock. The objects made through
// NewHost are destroyed after the test, so no test sees another's components. An input manager
// of its own answers the kit's input queries (the event camera reads the mouse when it wakes).
class KitSceneTest : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    KestrumEngine::GameObject* NewHost(const char* name);
    // Entries of any kind logged since the test began.
    int LogCount() const;

    std::optional<EngineManagerScope<InputManager>> m_Input;

private:
    std::vector<int32_t> m_Hosts;
};
}
