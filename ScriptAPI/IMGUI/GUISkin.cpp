#include "ScriptAPI/IMGUI/GUISkin.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Collections.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUIScriptTexts.h"
#include "ScriptAPI/IMGUI/GUISettings.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIStyleState.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Text/Font.h"

#include <string>

namespace KestrumEngine
{
namespace Texts = GUIScriptTexts;

namespace
{
#define KS_GUISKIN_SLOT_POINTER(name) &GUISkin::m_##name,
constexpr GUISkin::StyleSlot kSlotsInFieldOrder[GUISkin::kSlotCount] = {KS_GUISKIN_SLOTS(KS_GUISKIN_SLOT_POINTER)};
#undef KS_GUISKIN_SLOT_POINTER
static_assert(GUISkin::kSlotCount == Texts::kSkinSlotCount);

// The order the cache is built in: the window before the two text styles.
constexpr int32_t kBuildOrder[GUISkin::kSlotCount] = {0,  1,  2,  3,  6,  4,  5,  7,  8,  9,
                                                      10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

corvane::String* CacheKey(corvane::String* name)
{
    return name->ToUpperInvariant();
}

corvane::String* CurrentEventTypeName()
{
    Event* event = Event::get_current();
    if (event == nullptr)
        return corvane::String::New(Texts::kNoCurrentEventText);
    return System::EnumServices::ToString(static_cast<EventType>(event->get_type()));
}
}

void SkinChangedCallback::Invoke()
{
    MulticastDelegate::Invoke(nullptr);
}

void GUISkin::Construct()
{
    m_Settings = GUISettings::New();
    m_CustomStyles = corvane::Array<GUIStyle*>::New(1);
}

void GUISkin::set_font(Font* font)
{
    m_Font = font;
    if (Object::SameEngineObject(current, this))
        GUIStyle::SetDefaultFont(font);
    Apply();
}

void GUISkin::SetSlot(StyleSlot slot, GUIStyle* style)
{
    this->*slot = style;
    Apply();
}

void GUISkin::set_customStyles(corvane::Array<GUIStyle*>* styles)
{
    m_CustomStyles = styles;
    Apply();
}

void GUISkin::Apply()
{
    if (m_CustomStyles == nullptr)
        Debug::Log(corvane::String::New(Texts::kNullCustomStylesMessage));
    BuildStyleCache();
}

void GUISkin::BuildStyleCache()
{
    for (int32_t index : kBuildOrder)
        if (this->*kSlotsInFieldOrder[index] == nullptr)
            this->*kSlotsInFieldOrder[index] = GUIStyle::New();
    m_Styles = ObjectDictionary::New();
    for (int32_t index : kBuildOrder)
    {
        corvane::String* key = corvane::String::New(Texts::kSkinStyleKeys[index]);
        GUIStyle* style = this->*kSlotsInFieldOrder[index];
        m_Styles->set_Item(CacheKey(key), style);
        style->set_name(key);
    }
    if (m_CustomStyles != nullptr)
    {
        for (int32_t i = 0; i < static_cast<int32_t>(m_CustomStyles->GetLength()); ++i)
        {
            GUIStyle* style = (*m_CustomStyles)[i];
            if (style == nullptr)
                continue;
            corvane::String* name = style->get_name();
            // A style without a name cannot be found: it is left out, and the rest still load. The
            // engine keeps a missing name as the empty one.
            if (name == nullptr || name->get_Length() == 0)
            {
                const int32_t index = i;
                Debug::LogWarning(corvane::String::Format(corvane::String::New(Texts::kUnnamedCustomStyleFormat),
                                                          corvane::Box(corvane::ClassOf<int32_t>(), &index)));
                continue;
            }
            m_Styles->set_Item(CacheKey(name), style);
        }
    }
    GUIStyle* missing = GetMissingStyle();
    missing->set_stretchHeight(true);
    missing->get_normal()->set_textColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
}

GUIStyle* GUISkin::GetMissingStyle()
{
    if (missingStyle == nullptr)
        missingStyle = GUIStyle::New();
    return missingStyle;
}

corvane::Object* GUISkin::GetEnumerator()
{
    if (m_Styles == nullptr)
        BuildStyleCache();
    auto* styles = corvane::Array<GUIStyle*>::New(m_Styles->get_Count());
    int32_t index = 0;
    for (corvane::Object* style : m_Styles->get_Values())
        (*styles)[index++] = static_cast<GUIStyle*>(style);
    return System::Collections::ArrayEnumerator::New(styles);
}

GUIStyle* GUISkin::FindStyle(corvane::String* name)
{
    if (!Object::op_Implicit(this))
    {
        Debug::LogError(corvane::String::New(Texts::kDestroyedSkinError));
        return nullptr;
    }
    if (m_Styles == nullptr)
        BuildStyleCache();
    corvane::Object* style = nullptr;
    if (name == nullptr || !m_Styles->TryGetValue(CacheKey(name), &style))
        return nullptr;
    return static_cast<GUIStyle*>(style);
}

GUIStyle* GUISkin::GetStyle(corvane::String* name)
{
    if (GUIStyle* style = FindStyle(name))
        return style;
    corvane::String* parts[] = {corvane::String::New(Texts::kMissingStyleWarningPrefix),
                                name != nullptr ? name : corvane::String::New(""),
                                corvane::String::New(Texts::kMissingStyleWarningSkin),
                                Object::op_Implicit(this) ? get_name() : corvane::String::New(""),
                                corvane::String::New(Texts::kMissingStyleWarningEvent),
                                CurrentEventTypeName()};
    corvane::String* warning = corvane::String::New("");
    for (corvane::String* part : parts)
        warning = corvane::String::Concat(warning, part);
    Debug::LogWarning(warning);
    return GetMissingStyle();
}

void GUISkin::MakeCurrent()
{
    current = this;
    GUIStyle::SetDefaultFont(m_Font);
    if (skinChanged != nullptr)
        skinChanged->Invoke();
}

using corvane::Attribute;
using corvane::kFieldNotSerialized;
using corvane::kFieldPrivate;

#define KS_GUISKIN_SLOT_ENTRIES(name)                                                                                  \
    CORVANE_FIELD(m_##name, kFieldPrivate).With(Attribute<SerializeField>()), CORVANE_METHOD(get_##name),              \
        CORVANE_METHOD(set_##name),

CORVANE_DEFINE_CLASS(SkinChangedCallback, KestrumEngineAssembly, "KestrumEngine", "SkinChangedCallback",
                     corvane::kClassNestedPublic | corvane::kClassSealed, corvane::NestedIn<GUISkin>(),
                     corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(
    GUISkin, KestrumEngineAssembly, "KestrumEngine", "GUISkin",
    corvane::kClassPublic | corvane::kClassSealed |
        corvane::kClassSerializable, // The font, the slots and the custom styles are the skin asset's stored state.
    CORVANE_FIELD(m_Font, kFieldPrivate).With(Attribute<SerializeField>()),
    KS_GUISKIN_SLOTS(KS_GUISKIN_SLOT_ENTRIES) CORVANE_FIELD(m_CustomStyles, kFieldPrivate)
        .With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_Settings, kFieldPrivate), CORVANE_FIELD(m_Styles, kFieldPrivate | kFieldNotSerialized),
    CORVANE_STATIC_FIELD(current, corvane::kFieldPublic), CORVANE_STATIC_FIELD(skinChanged, kFieldPrivate),
    CORVANE_STATIC_FIELD(missingStyle, kFieldPrivate), CORVANE_METHOD_NAMED(".ctor", &GUISkin::Construct),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(get_font), CORVANE_METHOD(set_font), CORVANE_METHOD(get_customStyles),
    CORVANE_METHOD(set_customStyles), CORVANE_METHOD(get_settings), CORVANE_METHOD(Apply), CORVANE_METHOD(FindStyle),
    CORVANE_METHOD(GetStyle), CORVANE_METHOD(MakeCurrent), CORVANE_METHOD(GetEnumerator))
#undef KS_GUISKIN_SLOT_ENTRIES
}
