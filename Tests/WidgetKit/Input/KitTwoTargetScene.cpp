#include "Tests/WidgetKit/Input/KitTwoTargetScene.h"

#include "ScriptAPI/Objects/GameObject.h"

namespace kit_input_tests
{
void KitTwoTargetScene::SetUp()
{
    KitTouchScene::SetUp();
    KitEventRecorder::events.clear();
    KitEventRecorder::throwOnListener = false;
    KitEventRecorder::nestedDeliveries = 0;
    m_Camera = NewEventCamera("Eye", 0.0f);
    m_Panel = NewPanel("Panel");
    m_A = Target("A", 100.0f);
    m_B = Target("B", 220.0f);
    Frame();
}

KestrumEngine::GameObject* KitTwoTargetScene::Target(const char* name, float x)
{
    KestrumEngine::GameObject* target = NewTarget(name, m_Panel, x, 240.0f, 120, 1)->get_gameObject();
    target->AddComponent<KitEventRecorder>();
    return target;
}
}
