/*
 * Shared fixtures and builders for the raycaster and event system tests. RaycasterTest wraps the
 * game fixture with fake physics queries, and EventSystemFixture adds an empty raycaster list and
 * no current event system on top. Each SetUp runs its base first and each TearDown runs it last.
 */
#include "Tests/UISystem/EventSystem/Raycasters/RaycasterTestSupport.h"

#include "Platform/Corvane/CustomAttributes.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/Raycasters/RaycasterRegistry.h"

namespace kestrum::test
{
void RaycasterTest::SetUp()
{
    GameFixture::SetUp();
    // A new fake for each test, so hits and query counts don't carry over.
    m_Queries = std::make_unique<FakePhysicsQueries>();
}

void RaycasterTest::TearDown()
{
    m_Queries.reset();
    GameFixture::TearDown();
}

void EventSystemFixture::SetUp()
{
    RaycasterTest::SetUp();
    EventSystem::set_current(nullptr);
    // Raycasters of earlier tests stay listed while their objects live.
    RaycasterList* listed = RaycasterRegistry::All();
    // Takes the first entry until none is left, since each removal shrinks the list being read.
    while (listed->get_Count() > 0)
        RaycasterRegistry::Remove(listed->get_Item(0));
}

void EventSystemFixture::TearDown()
{
    EventSystem::set_current(nullptr);
    RaycasterTest::TearDown();
}

KestrumEngine::GameObject* RaycasterTest::NewHost(const char* name)
{
    return KestrumEngine::GameObject::New(corvane::String::New(name));
}

KestrumEngine::Camera* RaycasterTest::NewCamera(const char* name)
{
    auto* camera = NewHost(name)->AddComponent<KestrumEngine::Camera>();
    // The planes lie exactly 100 apart, and the raycaster tests expect that number as the query
    // distance.
    camera->set_nearClipPlane(1.0f);
    camera->set_farClipPlane(101.0f);
    return camera;
}

void RaycasterTest::TagAsMainCamera(KestrumEngine::Camera* camera)
{
    // The tag goes on the camera's game object, through its native pointer, so that object must
    // still be alive.
    static_cast<Kestrum::GameObject*>(camera->get_gameObject()->GetNativePointer())->SetTag(kMainCameraTag);
}

PointerEventRecord* RaycasterTest::PointerAt(float x, float y)
{
    auto* record = static_cast<PointerEventRecord*>(corvane::NewObject(corvane::ClassOf<PointerEventRecord>()));
    record->set_position(KestrumEngine::Vector2(x, y));
    return record;
}

RaycastResultList* RaycasterTest::ListWithOneEarlierResult()
{
    RaycastResultList* list = RaycastResultList::New();
    RaycastResult earlier;
    earlier.Clear();
    // Fills index 0, which shows whether a raycast appends to the list or overwrites it.
    list->Add(earlier);
    return list;
}

System::ObsoleteAttribute* RaycasterTest::ObsoleteMarkOf(const corvane::Class& klass, const char* method)
{
    const corvane::Method* found = klass.FindMethod(method, 0);
    // Callers should check for null before reading the mark.
    if (found == nullptr)
        return nullptr;
    return static_cast<System::ObsoleteAttribute*>(
        corvane::GetCustomAttribute(found->attributes, corvane::ClassOf<System::ObsoleteAttribute>()));
}
}
