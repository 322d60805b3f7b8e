#pragma once

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/FakePhysicsQueries.h"
#include "Tests/Support/GameFixture.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/Raycasters/RaycasterBase.h"

#include <memory>

namespace kestrum::test
{
// Raycasters over a running engine, with the physics queries answered by scripted hits.
class RaycasterTest : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static KestrumEngine::GameObject* NewHost(const char* name);
    // A camera on a new object, looking along +z from the origin, seeing 1 to 101 units ahead.
    static KestrumEngine::Camera* NewCamera(const char* name);
    // Makes the camera's object the one the engine names its main camera.
    static void TagAsMainCamera(KestrumEngine::Camera* camera);
    static PointerEventRecord* PointerAt(float x, float y);
    // A list already holding one result, so that appended indices start at 1.
    static RaycastResultList* ListWithOneEarlierResult();
    // The obsolete mark of the class's method without parameters, or null.
    static System::ObsoleteAttribute* ObsoleteMarkOf(const corvane::Class& klass, const char* method);

    // Installed once the base set-up has started the engine's modules.
    std::unique_ptr<FakePhysicsQueries> m_Queries;
};

// An event system test: no current event system and no raycaster listed at the start, none
// current at the end.
class EventSystemFixture : public RaycasterTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};
}
