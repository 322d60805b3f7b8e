/*
 * Small helpers for labels, pixel snapping, parent notices, colour codes and the clipboard. Labels
 * start from the runtime's class name, which is trimmed as a std::string and turned into a
 * corvane::String at the end. The tree helpers work from the given object downwards, and the
 * colour methods pass straight through to ZindleText. The clipboard accessors use a fresh
 * TextEditState for each call, so no editing state is shared between them.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/IMGUI/TextEditState.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitRect.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Text/ZindleText.h"
#include "WidgetKit/Tools/ZindleWidgetTools.h"

#include <string>

namespace
{
constexpr char kNoObjectLabel[] = "(none)";
// The kit's own class names begin with these; labels leave them out.
constexpr char kShortPrefix[] = "UI";
constexpr char kLongPrefix[] = "ZindleTools.";
constexpr char kMemberSeparator[] = "/";

bool StartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares as unequal, so it needs no length check of its own.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string TypeNameOf(KestrumEngine::Object* object)
{
    return object->GetClass().GetName();
}

std::string WithoutKitPrefix(std::string name)
{
    // At most one prefix is removed: "UIGrid" becomes "Grid" and "ZindleTools.Grid" becomes
    // "Grid", while other names come back unchanged.
    if (StartsWith(name, kShortPrefix))
        name.erase(0, std::char_traits<char>::length(kShortPrefix));
    else if (StartsWith(name, kLongPrefix))
        name.erase(0, std::char_traits<char>::length(kLongPrefix));
    return name;
}
}

void ZindleWidgetTools::SnapTreeToPixels(KestrumEngine::Transform* transform)
{
    if (!KitAlive(transform))
        return;
    if (KitWidget* widget = transform->GetComponent<KitWidget>(); KitAlive(widget))
        widget->SnapToPixels();
    // A widget's object goes through this rounding too, after its own snapping. An object with a
    // KitRoot keeps its position and scale, but its children are still visited.
    if (!KitAlive(transform->GetComponent<KitRoot>()))
    {
        transform->set_localPosition(ZindleTools::RoundVector(transform->get_localPosition()));
        transform->set_localScale(ZindleTools::RoundVector(transform->get_localScale()));
    }
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        SnapTreeToPixels(transform->GetChild(i));
}

void ZindleWidgetTools::NotifyParentChanged(KestrumEngine::GameObject* object)
{
    if (!KitAlive(object))
        return;
    // Inactive rects are included, so one that is switched on later has already been told of its
    // new parent.
    for (KitRect* rect : *object->GetComponentsInChildren<KitRect>(true))
        rect->OnParentChanged();
}

corvane::String* ZindleTools::ShortTypeName(KestrumEngine::Object* object)
{
    if (!KitAlive(object))
        return corvane::String::New(kNoObjectLabel);
    return corvane::String::New(WithoutKitPrefix(TypeNameOf(object)).c_str());
}

// Works from the full name, whereas the overload for an object starts from the plain class name.
corvane::String* ZindleTools::ShortTypeName(const corvane::Class& klass)
{
    return corvane::String::New(WithoutKitPrefix(klass.GetFullName()).c_str());
}

corvane::String* ZindleTools::MemberLabel(KestrumEngine::Object* object, corvane::String* memberName)
{
    if (!KitAlive(object))
        return corvane::String::New(kNoObjectLabel);
    std::string label = TypeNameOf(object);
    // Keeps what follows the last slash: "Outer/Inner" with member "OnClick" gives
    // "Inner/OnClick". A name whose only slash is its first character stays whole, and an empty
    // member name adds no separator.
    const size_t slash = label.rfind('/');
    if (slash != std::string::npos && slash != 0)
        label.erase(0, slash + 1);
    if (!corvane::String::IsNullOrEmpty(memberName))
        label += kMemberSeparator + memberName->ToUtf8();
    return corvane::String::New(label.c_str());
}

corvane::String* ZindleWidgetTools::EncodeColor(KestrumEngine::Color colour)
{
    return ZindleText::EncodeColor(colour);
}

KestrumEngine::Color ZindleWidgetTools::ParseColor(corvane::String* text, int32_t offset)
{
    return ZindleText::ParseColor(text, offset);
}

corvane::String* ZindleWidgetTools::StripSymbols(corvane::String* text)
{
    return ZindleText::StripSymbols(text);
}

corvane::String* ZindleTools::get_clipboardText()
{
    KestrumEngine::TextEditState* editor = KestrumEngine::TextEditState::New();
    editor->Paste();
    return editor->get_text();
}

void ZindleTools::set_clipboardText(corvane::String* value)
{
    // The order matters: the editor needs its text before it takes focus, and both must be done
    // before the copy.
    KestrumEngine::TextEditState* editor = KestrumEngine::TextEditState::New();
    editor->set_text(value);
    editor->OnFocus();
    editor->Copy();
}
