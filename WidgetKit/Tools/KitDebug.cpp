/*
 * Routes debug text either to the engine's log or, while playing, to a static list that one
 * overlay component draws. LogValues joins its values and passes them to LogLine, which stores the
 * line and makes sure the overlay exists. In each GUI pass OnGUI asks ShownLines what to label, so
 * the list, the hover flag and the overlay pointer are state shared by the static calls and the
 * component. DrawBoundsLines stands apart and touches none of that state.
 */
#include "WidgetKit/Tools/KitDebug.h"

#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/StringBuilder.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/IMGUI/GUILayout.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Vector3;

namespace
{
// The primary event camera switches the hover path with its raycast debugging.
struct CameraHoverPathHook
{
    // Runs during static initialization and stores the setter as a plain function pointer.
    CameraHoverPathHook() { UICamera::showHoverPathHook = &KitDebug::set_showHoverPath; }
} s_CameraHoverPathHook;
}

// Makes the list on first use, so LogLine, ClearLines and ShownLines can go through here without a
// null check.
KitDebug::Lines* KitDebug::StoredLines()
{
    if (logLines == nullptr)
        logLines = Lines::New();
    return logLines;
}

void KitDebug::set_showHoverPath(bool value)
{
    // Outside play the call is dropped before the flag changes, so the old value stays.
    if (!KestrumEngine::Application::get_isPlaying())
        return;
    showHoverPath = value;
    // Switching off leaves the overlay in place, since logged lines may still need it.
    if (value)
        EnsureOverlay();
}

void KitDebug::EnsureOverlay()
{
    // A destroyed overlay fails this test as a null one does, so the next call builds a new one.
    if (KitAlive(overlayInstance))
        return;
    auto* object = KestrumEngine::GameObject::New(corvane::String::New(kOverlayName));
    overlayInstance = object->AddComponent<KitDebug>();
    KestrumEngine::Object::DontDestroyOnLoad(object);
}

void KitDebug::LogLine(corvane::String* text)
{
    if (!KestrumEngine::Application::get_isPlaying())
    {
        KestrumEngine::Debug::Log(text);
        return;
    }
    // The list never holds more than the lines shown.
    Lines* lines = StoredLines();
    // The test comes before the append: at 20 lines nothing is dropped and the list grows to 21,
    // and from then on each call drops the oldest line and stays at 21.
    if (lines->get_Count() > kKeptLines)
        lines->RemoveAt(0);
    lines->Add(text);
    EnsureOverlay();
}

// Joins the values into one line, so 1, 2 and 3 give "1, 2, 3". A null or empty array still logs
// one line, with no text in it.
void KitDebug::LogValues(corvane::Array<corvane::Object*>* values)
{
    auto* builder = System::Text::StringBuilder::New();
    for (int32_t i = 0; values != nullptr && i < static_cast<int32_t>(values->GetLength()); ++i)
    {
        if (i > 0)
            builder->Append(corvane::String::New(kValueSeparator));
        builder->Append(System::Convert::ToString((*values)[i]));
    }
    LogLine(builder->ToString());
}

void KitDebug::ClearLines()
{
    // Emptying the list also lets ShownLines fall through to the hover path.
    StoredLines()->Clear();
}

// Outlines the box as a flat rectangle at the depth of its centre; its extent along z is not
// drawn.
void KitDebug::DrawBoundsLines(KestrumEngine::Bounds bounds)
{
    const Vector3 centre = bounds.get_center();
    const Vector3 min = centre - bounds.get_extents();
    const Vector3 max = centre + bounds.get_extents();
    const KestrumEngine::Color red(1.0f, 0.0f, 0.0f, 1.0f);
    KestrumEngine::Debug::DrawLine(Vector3(min.x, min.y, centre.z), Vector3(max.x, min.y, centre.z), red);
    KestrumEngine::Debug::DrawLine(Vector3(min.x, min.y, centre.z), Vector3(min.x, max.y, centre.z), red);
    KestrumEngine::Debug::DrawLine(Vector3(max.x, min.y, centre.z), Vector3(max.x, max.y, centre.z), red);
    KestrumEngine::Debug::DrawLine(Vector3(min.x, max.y, centre.z), Vector3(max.x, max.y, centre.z), red);
}

// Logged lines win over the hover path. With neither to show the result is an empty array, not
// null, because OnGUI reads its length straight away.
corvane::Array<corvane::String*>* KitDebug::ShownLines()
{
    Lines* lines = StoredLines();
    if (lines->get_Count() > 0)
        return lines->ToArray();
    if (showHoverPath && KitAlive(UICamera::hoverTarget) && KestrumEngine::Application::get_isPlaying())
    {
        // A path ending in "Item(Clone)" is shown ending in "Item".
        corvane::String* path = ZindleTools::HierarchyPath(UICamera::hoverTarget)
                                    ->Replace(corvane::String::New(kRemovedFromPath), corvane::String::Empty());
        auto* shown = corvane::Array<corvane::String*>::New(1);
        (*shown)[0] = corvane::String::Concat(corvane::String::New(kHoverPrefix), path);
        return shown;
    }
    return corvane::Array<corvane::String*>::New(0);
}

void KitDebug::OnGUI()
{
    corvane::Array<corvane::String*>* shown = ShownLines();
    for (int32_t i = 0; i < static_cast<int32_t>(shown->GetLength()); ++i)
        KestrumEngine::GUILayout::Label((*shown)[i], nullptr);
}

// OnGUI is registered as private although C++ declares it public, and ShownLines and StoredLines
// are left out of the table.
CORVANE_DEFINE_CLASS(
    KitDebug, WidgetKitAssembly, "", "KitDebug", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Internal/Debug")),
    CORVANE_STATIC_FIELD(showHoverPath, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(logLines, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(overlayInstance, corvane::kFieldPrivate), CORVANE_METHOD(get_showHoverPath),
    CORVANE_METHOD(set_showHoverPath), CORVANE_METHOD(EnsureOverlay), CORVANE_METHOD(LogLine),
    CORVANE_METHOD(LogValues), CORVANE_METHOD(ClearLines), CORVANE_METHOD(DrawBoundsLines),
    CORVANE_METHOD(OnGUI, corvane::kMethodPrivate))
