/*
 * Adds an input manager to the game fixture and destroys the game objects a test made through it.
 * Hosts are remembered by instance ID in order of creation, and teardown walks them backwards.
 */
#include "Tests/Support/UI/KitSceneTest.h"

#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace kestrum::test
{
void KitSceneTest::SetUp()
{
    GameFixture::SetUp();
    m_Input.emplace(kInputManagerSlot);
}

void KitSceneTest::TearDown()
{
    // Children first: a destroyed parent takes its children with it.
    for (auto id = m_Hosts.rbegin(); id != m_Hosts.rend(); ++id)
    {
        // A host the test has already destroyed is no longer found by its ID and is skipped; a
        // stored pointer would dangle.
        if (Object* host = FindRegisteredObjectOnMainThread(*id))
            DestroyObjectHighLevel(host);
    }
    m_Hosts.clear();
    // Released after the hosts, so it is still there while their components are destroyed.
    m_Input.reset();
    GameFixture::TearDown();
}

KestrumEngine::GameObject* KitSceneTest::NewHost(const char* name)
{
    KestrumEngine::GameObject* host = KestrumEngine::GameObject::New(corvane::String::New(name));
    m_Hosts.push_back(host->GetInstanceID());
    return host;
}

int KitSceneTest::LogCount() const
{
    return m_Log->Count();
}
}
