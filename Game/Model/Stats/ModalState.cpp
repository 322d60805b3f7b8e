/*
 * Registers ModalState and offers a free function that reports whether a current state is set,
 * without handing out the object.
 */
#include "Game/Model/Stats/ModalState.h"

#include "Game/Base/GameAssembly.h"

bool ModalStateActive()
{
    return ModalState::get_Current() != nullptr;
}

CORVANE_DEFINE_CLASS(ModalState, GameAssembly, "", "ModalState", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Current, corvane::kFieldPrivate), CORVANE_METHOD(set_Current),
                     CORVANE_METHOD(get_Current))
