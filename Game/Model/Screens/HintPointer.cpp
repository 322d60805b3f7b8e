/*
 * Packs what a caller wants highlighted into a request and passes it to ViewRequests, which deals
 * with the overlay. The two Show overloads fill different fields of the same request type, and
 * neither assigns pending itself. get_Exists and Hide each deal with both stages of a hint: the
 * request still waiting and the overlay already loaded.
 */
#include "Game/Model/Screens/HintPointer.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "ScriptAPI/UI/RectTransform.h"

void HintPointer::Show(KestrumEngine::RectTransform* target, bool square, corvane::String* text, float size)
{
    // Margin, effect, extra targets and text position keep their defaults here: 0, false, null and
    // false.
    auto* request = static_cast<HintRequest*>(corvane::NewObject(corvane::ClassOf<HintRequest>()));
    request->target = target;
    request->square = square;
    request->text = text;
    request->size = size;
    ViewRequests::RequestHint(request);
}

void HintPointer::Show(KestrumEngine::RectTransform* target, bool square, bool effect, corvane::String* text,
                       corvane::Array<HintExtraTarget*>* extraTargets, bool textPosition, float margin)
{
    // Size is the one field this overload leaves at its default, 0.
    auto* request = static_cast<HintRequest*>(corvane::NewObject(corvane::ClassOf<HintRequest>()));
    request->target = target;
    request->square = square;
    request->effect = effect;
    request->text = text;
    request->extraTargets = extraTargets;
    request->textPosition = textPosition;
    request->margin = margin;
    ViewRequests::RequestHint(request);
}

bool HintPointer::get_Exists()
{
    // Either half is enough: pending covers the time before the overlay is loaded, the second
    // check the time after its request was taken.
    return pending != nullptr || ViewRequests::IsHintLoaded();
}

void HintPointer::Hide()
{
    // Cleared as well as hiding the overlay, so that a waiting request does not bring the hint
    // back later.
    pending = nullptr;
    ViewRequests::HideHint();
}

CORVANE_DEFINE_CLASS(HintExtraTarget, GameAssembly, "", "HintExtraTarget", corvane::kClassPublic,
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(margin, corvane::kFieldPublic),
                     CORVANE_FIELD(square, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HintRequest, GameAssembly, "", "HintRequest", corvane::kClassPublic,
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(square, corvane::kFieldPublic),
                     CORVANE_FIELD(text, corvane::kFieldPublic), CORVANE_FIELD(size, corvane::kFieldPublic),
                     CORVANE_FIELD(margin, corvane::kFieldPublic), CORVANE_FIELD(effect, corvane::kFieldPublic),
                     CORVANE_FIELD(extraTargets, corvane::kFieldPublic),
                     CORVANE_FIELD(textPosition, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HintPointer, GameAssembly, "", "HintPointer", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(pending, corvane::kFieldPublic), CORVANE_METHOD(get_Exists))
