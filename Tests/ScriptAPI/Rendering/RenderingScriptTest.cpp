/*
 * Sets up and clears away what the rendering tests share: the scene graph, a log recorder and the
 * engine objects a test makes. Objects are remembered by instance ID and looked up again in
 * TearDown, so one that a test has already destroyed is passed over.
 */
#include "Tests/ScriptAPI/Rendering/RenderingScriptTest.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

namespace kestrum::test
{
void RenderingScriptTest::SetUp()
{
    EngineScriptApiTest::SetUp();
    EnsureSceneGraphStarted();
    m_Log = std::make_unique<LogEntryRecorder>();
}

void RenderingScriptTest::TearDown()
{
    // Game objects go first, so no renderer is left using a material, mesh or sprite when those
    // are deleted.
    for (int32_t id : m_GameObjects)
    {
        if (auto* gameObject = static_cast<Kestrum::GameObject*>(FindRegisteredObjectOnMainThread(id)))
            DestroyGameObjectHierarchy(*gameObject);
    }
    // Newest first, so a sprite goes before the texture it was made from.
    for (auto id = m_Owned.rbegin(); id != m_Owned.rend(); ++id)
    {
        if (::Object* object = FindRegisteredObjectOnMainThread(*id))
            DeleteObjectImmediately(object);
    }
    m_Log.reset();
    EngineScriptApiTest::TearDown();
    RemoveUnhandledExceptionCatcher();
}

Kestrum::GameObject& RenderingScriptTest::NewGameObject(const char* name)
{
    // The qualified name calls the free function; unqualified, the member would call itself.
    Kestrum::GameObject* gameObject = kestrum::test::NewGameObject(name);
    m_GameObjects.push_back(gameObject->GetInstanceID());
    return *gameObject;
}

::Texture2D& RenderingScriptTest::NewTexture(int32_t width, int32_t height)
{
    auto* texture = KS_NEW(::Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    ::Object::RegisterWithNewInstanceID(texture);
    Own(texture->GetInstanceID());
    EXPECT_TRUE(texture->InitTextureStorage(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr));
    return *texture;
}

std::vector<std::string> RenderingScriptTest::LoggedMessages() const
{
    std::vector<std::string> messages;
    for (const LogEntryRecorder::Entry& entry : m_Log->Entries())
        messages.push_back(entry.message);
    return messages;
}

void RenderingScriptTest::ResetLog()
{
    // The old recorder is gone before the new one is made, so the two never exist together.
    m_Log.reset();
    m_Log = std::make_unique<LogEntryRecorder>();
}
}
