#pragma once

#include "UISystem/EventSystem/UIComponentBase.h"
#include "UISystem/Masking/ClippingProvider.h"
#include "UISystem/Rebuild/CanvasRebuildElement.h"

#include <string>
#include <vector>

namespace rebuild_test
{
// What every element below did, as "<name>:<what>", in order.
std::vector<std::string>& Log();

// An element that notes each stage and can act during one: append another element to the layout
// queue, throw, or ask for graphic work.
class ScriptedElement : public UIComponentBase, public CanvasRebuildElement
{
    CORVANE_CLASS(ScriptedElement, UIComponentBase)

    void RunStage(CanvasRebuildStage stage) override;
    KestrumEngine::Transform* get_transform() override { return Component::get_transform(); }
    void LayoutFinished() override { Note("layout-done"); }
    void GraphicsFinished() override { Note("graphic-done"); }
    bool IsGone() override { return IsDestroyed(); }
    void Note(const std::string& what);

    std::string m_Name;
    int32_t m_ActStage = -1;
    ScriptedElement* m_AppendDuringStage = nullptr;
    bool m_Throws = false;
    bool m_QueuesGraphicWork = false;
    bool m_QueueResult = true;
};

// A clipping provider that notes its calls and may register another provider while it clips.
class NotingClipper : public corvane::Object, public IClippingProvider
{
    CORVANE_CLASS(NotingClipper, corvane::Object)
    static NotingClipper* New(const char* name);

    void ApplyClipping() override;

    std::string m_Name;
    NotingClipper* m_RegistersDuringPass = nullptr;
};
}

namespace rebuild_test
{
// A layout group that notes the layout calls it gets as "<object>:horizontal" and ":vertical".
class NotingLayoutGroup : public UIComponentBase
{
    CORVANE_CLASS(NotingLayoutGroup, UIComponentBase)

    void SetLayoutHorizontal();
    void SetLayoutVertical();
};
}
