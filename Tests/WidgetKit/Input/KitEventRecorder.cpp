#include "Tests/WidgetKit/Input/KitEventRecorder.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Input/UICamera.h"

namespace kit_input_tests
{
namespace
{
std::string NameOf(KestrumEngine::GameObject* object)
{
    return KestrumEngine::Object::op_Implicit(object) ? object->get_name()->ToUtf8() : "none";
}
}

void KitEventRecorder::Note(const char* event, const std::string& argument)
{
    events.push_back(NameOf(get_gameObject()) + ":" + event + "(" + argument + ")");
}

void KitEventRecorder::OnDragMove(KestrumEngine::Vector2 delta)
{
    Note("drag", std::to_string(static_cast<int>(delta.x)) + "," + std::to_string(static_cast<int>(delta.y)));
}

void KitEventRecorder::OnDragOver(KestrumEngine::GameObject* dragged)
{
    Note("dragover", NameOf(dragged));
}

void KitEventRecorder::OnDragOut(KestrumEngine::GameObject* dragged)
{
    Note("dragout", NameOf(dragged));
}

void KitEventRecorder::OnDropHere(KestrumEngine::GameObject* dragged)
{
    Note("drop", NameOf(dragged));
}

void KitEventRecorder::OnClickListener(KestrumEngine::GameObject* clicked)
{
    events.push_back("listener:click(" + NameOf(clicked) + ")");
    if (throwOnListener)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "listener failed");
}

void KitEventRecorder::OnSelectionListener(KestrumEngine::GameObject* object, bool selected)
{
    events.push_back("listener:select(" + NameOf(object) + "," + (selected ? "true" : "false") + ")");
}

void KitEventRecorder::OnFail()
{
    Note("fail", std::to_string(UICamera::notifyDepth));
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", "handler failed");
}

void KitEventRecorder::OnNest()
{
    ++nestedDeliveries;
    UICamera::Notify(get_gameObject(), "OnNest", nullptr);
}
}

CORVANE_DEFINE_CLASS(kit_input_tests::KitEventRecorder, GameAssembly, "Tests.Kit", "KitEventRecorder",
                     corvane::kClassPublic, CORVANE_METHOD(OnPointerPress), CORVANE_METHOD(OnPointerClick),
                     CORVANE_METHOD(OnPointerDoubleClick), CORVANE_METHOD(OnPointerHover),
                     CORVANE_METHOD(OnSelectionChange), CORVANE_METHOD(OnDragStart), CORVANE_METHOD(OnDragMove),
                     CORVANE_METHOD(OnDragOver), CORVANE_METHOD(OnDragOut), CORVANE_METHOD(OnDragEnd),
                     CORVANE_METHOD(OnDropHere), CORVANE_METHOD(OnTooltipToggle), CORVANE_METHOD(OnKeyPress),
                     CORVANE_METHOD(OnClickListener), CORVANE_METHOD(OnSelectionListener), CORVANE_METHOD(OnNest),
                     CORVANE_METHOD(OnFail))
