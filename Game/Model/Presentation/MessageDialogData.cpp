/*
 * Supplies the fallback button of a message dialog and checks its configured cancel button against
 * the buttons it has.
 */
#include "Game/Model/Presentation/MessageDialogData.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Platform/Corvane/String.h"

// Runs as the initializer of the buttons field and makes a new array each time, so dialogs do not
// share one.
corvane::Array<LocalizedString*>* MessageDialogData::DefaultButtons()
{
    auto* defaults = corvane::Array<LocalizedString*>::New(1);
    (*defaults)[0] = LocalizedString::New(corvane::String::New(kDefaultButtonKey));
    return defaults;
}

// With two buttons, index 1 stays 1 while 2 gives -1. A null array counts as zero buttons, so it
// gives -1 for any index.
int32_t MessageDialogData::get_EffectiveCancelIndex()
{
    return cancelIndex >= 0 && cancelIndex < get_ButtonCount() ? cancelIndex : -1;
}

CORVANE_DEFINE_CLASS(MessageDialogData, GameAssembly, "", "MessageDialogData", corvane::kClassPublic,
                     CORVANE_FIELD(closable, corvane::kFieldPublic), CORVANE_FIELD(title, corvane::kFieldPublic),
                     CORVANE_FIELD(body, corvane::kFieldPublic), CORVANE_FIELD(buttons, corvane::kFieldPublic),
                     CORVANE_FIELD(rawLabels, corvane::kFieldPublic),
                     CORVANE_FIELD(closeAfterLast, corvane::kFieldPublic),
                     CORVANE_FIELD(cancelIndex, corvane::kFieldPublic), CORVANE_METHOD(get_EffectiveCancelIndex))
