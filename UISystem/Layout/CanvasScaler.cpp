#include "UISystem/Layout/CanvasScaler.h"

#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "UISystem/UISystemAssembly.h"

using corvane::Attribute;
using KestrumEngine::SerializeField;

CORVANE_DEFINE_CLASS(KestrumEngine::UI::CanvasScaler, UISystemAssembly, "KestrumEngine.UI", "CanvasScaler",
                     corvane::kClassPublic,
                     CORVANE_FIELD(m_ReferenceResolution, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_METHOD(get_referenceResolution), CORVANE_METHOD(set_referenceResolution))
