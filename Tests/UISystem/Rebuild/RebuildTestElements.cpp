/*
 * Test doubles that write each call they get into one shared log, so a test can compare the order
 * of calls across several elements with one expected list. The element and the clipper can also
 * change the rebuild and clipping registries from inside a callback, or throw there, as told by
 * fields a test sets before the pass. The definitions at the end enter the classes in the class
 * tables, where the layout group also gets its interfaces and both layout methods.
 */
#include "Tests/UISystem/Rebuild/RebuildTestElements.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "UISystem/Layout/LayoutInterfaces.h"
#include "UISystem/Masking/ClipMaskRegistry.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"

namespace rebuild_test
{
std::vector<std::string>& Log()
{
    // Made on first use and kept until the process ends. Nothing here empties it, so a test has to
    // clear it before it compares.
    static std::vector<std::string> log;
    return log;
}

void ScriptedElement::Note(const std::string& what)
{
    Log().push_back(m_Name + ":" + what);
}

void ScriptedElement::RunStage(CanvasRebuildStage stage)
{
    const int32_t number = static_cast<int32_t>(stage);
    Note("stage" + std::to_string(number));
    // Other stages are only noted. With m_ActStage 2, the stage numbered 2 logs "stage2" and then
    // goes on to the actions below.
    if (number != m_ActStage)
        return;
    if (m_AppendDuringStage != nullptr)
        CanvasRebuildRegistry::QueueLayoutRebuild(m_AppendDuringStage);
    if (m_QueuesGraphicWork)
        m_QueueResult = CanvasRebuildRegistry::TryQueueGraphicRebuild(this);
    // Comes last, so the queue calls above have taken effect and m_QueueResult is stored before
    // the exception leaves.
    if (m_Throws)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "rebuild failed");
}

void NotingLayoutGroup::SetLayoutHorizontal()
{
    Log().push_back(get_gameObject()->get_name()->ToUtf8() + ":horizontal");
}

void NotingLayoutGroup::SetLayoutVertical()
{
    Log().push_back(get_gameObject()->get_name()->ToUtf8() + ":vertical");
}

NotingClipper* NotingClipper::New(const char* name)
{
    auto* made = static_cast<NotingClipper*>(corvane::NewObject(corvane::ClassOf<NotingClipper>()));
    made->m_Name = name;
    return made;
}

void NotingClipper::ApplyClipping()
{
    Log().push_back(m_Name + ":clip");
    // The note is written first, so this clipper stands in the log before anything the
    // registration leads to.
    if (m_RegistersDuringPass != nullptr)
        ClipMaskRegistry::Register(m_RegistersDuringPass);
}
}

CORVANE_DEFINE_CLASS(rebuild_test::ScriptedElement, ui_test::UITestsAssembly, "RebuildTests", "ScriptedElement",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(rebuild_test::NotingClipper, ui_test::UITestsAssembly, "RebuildTests", "NotingClipper",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(rebuild_test::NotingLayoutGroup, ui_test::UITestsAssembly, "RebuildTests", "NotingLayoutGroup",
                     corvane::kClassPublic, corvane::Implements<ILayoutController, ILayoutGroup>(),
                     CORVANE_METHOD(SetLayoutHorizontal), CORVANE_METHOD(SetLayoutVertical))
