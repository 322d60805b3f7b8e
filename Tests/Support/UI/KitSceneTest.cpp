#include "Tests/Support/UI/KitSceneTest.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace kestrum::test
{
KestrumEngine::GameObject* KitSceneTest::NewHost(const char* name)
{
    return KestrumEngine::GameObject::New(corvane::String::New(name));
}

int KitSceneTest::LogCount() const
{
    return m_Log->Count();
}
}
