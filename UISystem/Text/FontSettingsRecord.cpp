/*
 * Makes default font records, repairs loaded sizes and describes the record to the type system for
 * storage. The setters store what they are given, so a size range may be inconsistent until
 * OnAfterDeserialize next runs on loaded data. The field table at the end ties stored names,
 * including earlier ones, to the members.
 */
#include "UISystem/Text/FontSettingsRecord.h"

#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Text/Font.h"
#include "UISystem/UISystemAssembly.h"

// A new object on each call, so the caller may change it without touching another text's settings.
FontSettingsRecord* FontSettingsRecord::get_defaultFontData()
{
    return static_cast<FontSettingsRecord*>(corvane::NewObject(corvane::ClassOf<FontSettingsRecord>()));
}

// The font size has to be settled first, because it is the upper bound for the minimum and the
// lower bound for the maximum. Stored as size 14, minimum 20, maximum 10, the record becomes 14,
// 14, 14.
void FontSettingsRecord::OnAfterDeserialize()
{
    constexpr int32_t kLargestSize = 300;
    // A stored 400 becomes 300 and a stored -5 becomes 0. With 300, the maximum below can only be
    // 300 as well.
    m_FontSize = KestrumEngine::Mathf::Clamp(m_FontSize, 0, kLargestSize);
    m_MinSize = KestrumEngine::Mathf::Clamp(m_MinSize, 0, m_FontSize);
    // The size is already at most 300, so the lower bound never exceeds the upper one.
    m_MaxSize = KestrumEngine::Mathf::Clamp(m_MaxSize, m_FontSize, kLargestSize);
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;
}

// Fields with a former name also load data stored under it: a value saved as fontSize fills
// m_FontSize. Renaming a field here without adding its present name as a former one would cut
// existing data off from it. The callback interface is what has OnAfterDeserialize run after a
// load.
CORVANE_DEFINE_CLASS(FontSettingsRecord, UISystemAssembly, "KestrumEngine.UI", "FontSettingsRecord",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     corvane::Implements<KestrumEngine::ISerializationCallbackReceiver>(),
                     CORVANE_FIELD(m_Font, corvane::kFieldPrivate)
                         .With(Attribute<SerializeField>(), Attribute<FormerlySerializedAsAttribute>("font")),
                     CORVANE_FIELD(m_FontSize, corvane::kFieldPrivate)
                         .With(Attribute<SerializeField>(), Attribute<FormerlySerializedAsAttribute>("fontSize")),
                     CORVANE_FIELD(m_FontStyle, corvane::kFieldPrivate)
                         .With(Attribute<SerializeField>(), Attribute<FormerlySerializedAsAttribute>("fontStyle")),
                     CORVANE_FIELD(m_BestFit, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_MinSize, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_MaxSize, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_Alignment, corvane::kFieldPrivate)
                         .With(Attribute<SerializeField>(), Attribute<FormerlySerializedAsAttribute>("alignment")),
                     CORVANE_FIELD(m_AlignByGeometry, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_RichText, corvane::kFieldPrivate)
                         .With(Attribute<SerializeField>(), Attribute<FormerlySerializedAsAttribute>("richText")),
                     CORVANE_FIELD(m_HorizontalOverflow, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_VerticalOverflow, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_LineSpacing, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_METHOD(get_defaultFontData), CORVANE_METHOD(OnBeforeSerialize),
                     CORVANE_METHOD(OnAfterDeserialize), CORVANE_METHOD(get_font), CORVANE_METHOD(set_font),
                     CORVANE_METHOD(get_fontSize), CORVANE_METHOD(set_fontSize), CORVANE_METHOD(get_fontStyle),
                     CORVANE_METHOD(set_fontStyle), CORVANE_METHOD(get_bestFit), CORVANE_METHOD(set_bestFit),
                     CORVANE_METHOD(get_minSize), CORVANE_METHOD(set_minSize), CORVANE_METHOD(get_maxSize),
                     CORVANE_METHOD(set_maxSize), CORVANE_METHOD(get_alignment), CORVANE_METHOD(set_alignment),
                     CORVANE_METHOD(get_alignByGeometry), CORVANE_METHOD(set_alignByGeometry),
                     CORVANE_METHOD(get_richText), CORVANE_METHOD(set_richText), CORVANE_METHOD(get_horizontalOverflow),
                     CORVANE_METHOD(set_horizontalOverflow), CORVANE_METHOD(get_verticalOverflow),
                     CORVANE_METHOD(set_verticalOverflow), CORVANE_METHOD(get_lineSpacing),
                     CORVANE_METHOD(set_lineSpacing))
