/*
 * Supplies a behaviour without effects and an asset type without members, and registers both
 * classes.
 */
#include "Game/Views/SaveData/PresentationStubs.h"

#include "Game/Base/GameAssembly.h"

// GetText calls this version by its qualified name, so an override does not change what GetText
// returns.
corvane::String* StubBehaviour::GetDefaultText()
{
    return corvane::String::Empty();
}

CORVANE_DEFINE_CLASS(StubBehaviour, GameAssembly, "", "StubBehaviour", corvane::kClassPublic,
                     CORVANE_METHOD(EmptyOperationA), CORVANE_METHOD(EmptyOperationB), CORVANE_METHOD(GetDefaultText),
                     CORVANE_METHOD(GetText))
CORVANE_DEFINE_CLASS(StubAsset, GameAssembly, "", "StubAsset", corvane::kClassPublic)
