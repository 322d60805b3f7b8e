#include "Game/Base/Json/JsonMarkers.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(JsonNameAttribute, GameAssembly, "", "JsonNameAttribute", corvane::kClassPublic,
                     CORVANE_FIELD(m_Name, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &JsonNameAttribute::Construct), CORVANE_METHOD(get_Name),
                     CORVANE_METHOD(set_Name))
CORVANE_DEFINE_CLASS(JsonSkipAttribute, GameAssembly, "", "JsonSkipAttribute", corvane::kClassPublic,
                     CORVANE_METHOD_NAMED(".ctor", &JsonSkipAttribute::Construct))
