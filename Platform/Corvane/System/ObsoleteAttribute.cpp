#include "Platform/Corvane/System/ObsoleteAttribute.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"

using TextConstructor = void (System::ObsoleteAttribute::*)(corvane::String*);
using TextAndErrorConstructor = void (System::ObsoleteAttribute::*)(corvane::String*, bool);

CORVANE_DEFINE_CLASS(System::ObsoleteAttribute, corvane::CoreLibrary, "System", "ObsoleteAttribute",
                     corvane::kClassPublic | corvane::kClassSealed | corvane::kClassSerializable,
                     CORVANE_FIELD(message, corvane::kFieldPrivate), CORVANE_FIELD(isError, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", static_cast<TextConstructor>(&System::ObsoleteAttribute::Construct)),
                     CORVANE_METHOD_NAMED(".ctor",
                                          static_cast<TextAndErrorConstructor>(&System::ObsoleteAttribute::Construct)),
                     CORVANE_METHOD(get_Message), CORVANE_METHOD(get_IsError))
