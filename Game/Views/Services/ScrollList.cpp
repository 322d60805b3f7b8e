/*
 * Registers the list's class with its three fields and their accessors; the accessors' bodies
 * stand in the header, where the setter keeps the position from going below zero.
 */
#include "Game/Views/Services/ScrollList.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(ScrollList, GameAssembly, "", "ScrollList", corvane::kClassPublic,
                     CORVANE_FIELD(position, corvane::kFieldPrivate), CORVANE_FIELD(dragging, corvane::kFieldPrivate),
                     CORVANE_FIELD(moving, corvane::kFieldPrivate), CORVANE_METHOD(get_Position),
                     CORVANE_METHOD(set_Position), CORVANE_METHOD(get_IsDragging), CORVANE_METHOD(set_IsDragging),
                     CORVANE_METHOD(get_IsMoving), CORVANE_METHOD(set_IsMoving), CORVANE_METHOD(get_IsBusy))
