#include "Game/Model/Backend/NamedBackendObject.h"

#include "Game/Base/GameAssembly.h"

NamedBackendObject* NamedBackendObject::New(corvane::String* name)
{
    auto* made = static_cast<NamedBackendObject*>(corvane::NewObject(corvane::ClassOf<NamedBackendObject>()));
    made->name = name;
    return made;
}

CORVANE_DEFINE_CLASS(NamedBackendObject, GameAssembly, "", "NamedBackendObject", corvane::kClassPublic,
                     CORVANE_FIELD(name, corvane::kFieldPrivate), CORVANE_METHOD(get_Name), CORVANE_METHOD(ToString))
