/*
 * Sends a colour through a script light to the engine light behind it and reads it back, then
 * clears the cached pointer to show that the setter raises when no engine light is left.
 */
#include "Runtime/Rendering/Lighting/Light.h"
#include "ScriptAPI/Objects/Light.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using LightColorTest = kestrum::test::ScriptMathTest;

TEST_F(LightColorTest, TheColourIsWrittenToTheEngineLightAndReadBack)
{
    kestrum::test::EnsureSceneGraphStarted();
    Kestrum::GameObject* gameObject = kestrum::test::NewGameObject("Light");
    ::Light* light = kestrum::test::AddNewComponent<::Light>(*gameObject);
    auto* twin = static_cast<KestrumEngine::Light*>(corvane::NewObject(corvane::ClassOf<KestrumEngine::Light>()));
    // The twin is bound by hand, by ID and pointer; clearing the pointer later puts it in the
    // state of a twin without an engine light.
    twin->m_InstanceID = light->GetInstanceID();
    twin->m_CachedPtr = light;

    twin->set_color(KestrumEngine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(light->GetColor().g, 0.5f);
    const KestrumEngine::Color read = twin->get_color();
    EXPECT_EQ(read.r, 0.25f);
    EXPECT_EQ(read.b, 0.75f);

    twin->m_CachedPtr = nullptr;
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { twin->set_color(KestrumEngine::Color(1.0f, 1.0f, 1.0f)); }),
              "NullReferenceException");
    kestrum::test::DestroyHierarchy(gameObject);
}
}
