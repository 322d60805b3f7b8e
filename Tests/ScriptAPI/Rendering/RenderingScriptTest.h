#pragma once

#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Tests/Support/EngineScriptApiTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Object;
class Texture2D;
namespace Kestrum
{
class GameObject;
}

namespace kestrum::test
{
// The rendering classes of the script API over the engine's own natives and objects, with the
// scene graph started and a recorder of log entries. The engine objects named with Own and the
// game objects made here are destroyed after the test.
class RenderingScriptTest : public EngineScriptApiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The engine object is destroyed after the test.
    void Own(int32_t instanceID) { m_Owned.push_back(instanceID); }
    // The script twin of the engine object, as the engine hands it to script code.
    template<class Twin>
    static Twin* TwinOf(::Object& object)
    {
        return static_cast<Twin*>(GetScriptingWrapper(&object));
    }
    // An active game object with a transform, destroyed with its components after the test.
    Kestrum::GameObject& NewGameObject(const char* name);
    // An RGBA texture of the size, owned by the test.
    ::Texture2D& NewTexture(int32_t width, int32_t height);
    // The messages logged since the test began or the last ResetLog, in order.
    std::vector<std::string> LoggedMessages() const;
    void ResetLog();

private:
    std::unique_ptr<LogEntryRecorder> m_Log;
    std::vector<int32_t> m_Owned;
    std::vector<int32_t> m_GameObjects;
};
}
