#include "Game/Scenes/Views/NamedObject.h"

#include "Game/GameAssembly.h"
#include "Game/Scenes/Views/NamedObjectRegistry.h"

namespace Views
{
void NamedObject::OnEnable()
{
    NamedObjectRegistry::Register(this);
}

void NamedObject::OnDisable()
{
    NamedObjectRegistry::Unregister(this);
}

}

CORVANE_DEFINE_CLASS(Views::NamedObject, GameAssembly, "", "NamedObject", corvane::kClassPublic,
                     CORVANE_FIELD(objectName, corvane::kFieldPublic), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable))
