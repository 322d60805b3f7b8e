/*
 * Carries one offer to a screen of its own: RevealArgs::New wraps the entry, Open passes the
 * arguments to ScreenLoader, and SetArgs keeps them for get_Args to return.
 */
#include "Game/Screens/RevealScreen.h"

#include "Game/GameAssembly.h"
#include "Game/Screens/OfferTable.h"
#include "Game/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"

RevealArgs* RevealArgs::New(OfferEntry* entry)
{
    auto* made = static_cast<RevealArgs*>(corvane::NewObject(corvane::ClassOf<RevealArgs>()));
    made->entry = entry;
    return made;
}

void RevealScreen::Open(ScreenArgs* given)
{
    ScreenLoader::Open(get_StaticSceneName(), given);
}

corvane::String* RevealScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void RevealScreen::SetArgs(ScreenArgs* given)
{
    const corvane::Class& reveal = corvane::ClassOf<RevealArgs>();
    // Null is tested first because the class is read from the object. The exact class and its
    // subclasses both pass; the static_cast below checks nothing itself, so it depends on this
    // test.
    const bool isReveal =
        given != nullptr && (&given->GetClass() == &reveal || given->GetClass().IsSubclassOf(reveal, false));
    args = isReveal ? static_cast<RevealArgs*>(given) : nullptr;
}

CORVANE_DEFINE_CLASS(RevealArgs, GameAssembly, "", "RevealArgs", corvane::kClassPublic,
                     CORVANE_FIELD(entry, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(RevealScreen, GameAssembly, "", "RevealScreen", corvane::kClassPublic,
                     CORVANE_FIELD(args, corvane::kFieldPrivate), CORVANE_METHOD(Open), CORVANE_METHOD(SetArgs))
