/*
 * Opens the coin tier popup and fills it in. ShowTierUp packs the two tiers and a close callback
 * into a request, and the screen loader is given that request with the scene name; SetArgs then
 * reads the request and writes the labels and icons. The confirm button or a refused request
 * closes the popup through CloseNow, and ShowTierUp's coroutine ends once its wait is marked
 * closed.
 */
#include "Game/Views/TapLoop/CoinTierPopup.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Screens/ScreenCloseWait.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

using corvane::Required;

namespace
{
// The first tier has no coin before it, so a null type gives a null sprite.
KestrumEngine::Sprite* IconOf(CoinType* type)
{
    return type != nullptr ? static_cast<KestrumEngine::Sprite*>(type->icon) : nullptr;
}
}

CoinTierRequest* CoinTierRequest::New(int32_t oldTier, int32_t newTier, ScreenClosedCallback* onClosed)
{
    auto* request = static_cast<CoinTierRequest*>(corvane::NewObject(corvane::ClassOf<CoinTierRequest>()));
    request->oldTier = oldTier;
    request->newTier = newTier;
    // The callback lives in the ScreenArgs base; it stays null for callers that do not wait for
    // the close.
    request->onClosed = onClosed;
    return request;
}

void CoinTierPopup::Open(CoinTierRequest* request)
{
    ScreenLoader::Open(get_StaticSceneName(), request);
}

corvane::String* CoinTierPopup::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

corvane::Enumerator CoinTierPopup::ShowTierUp(int32_t oldTier, int32_t newTier)
{
    ScreenCloseWait* wait = ScreenCloseWait::New();
    Open(CoinTierRequest::New(oldTier, newTier, wait->Callback()));
    // The flag is tested before each yield, so a popup that has closed already costs no frame.
    while (!wait->closed)
        co_yield nullptr;
}

void CoinTierPopup::SetArgs(ScreenArgs* args)
{
    request = dynamic_cast<CoinTierRequest*>(args);
    // The cast gives null for arguments of another class, so that must be tested before the tiers
    // are read.
    if (request == nullptr || request->newTier <= request->oldTier)
    {
        CloseNow(false);
        return;
    }
    // A rise from 1 to 4 becomes 3 to 4, written back into the request itself. A rise from -1 to 0
    // keeps -1, which the next lines turn into no older coin: RatioTo gets null and the old icon
    // gets no sprite.
    request->oldTier = request->newTier - 1;
    CoinTypeTable* table = CoinTypes::get_Table();
    CoinType* older = request->oldTier >= 0 ? Required(table).At(request->oldTier) : nullptr;
    CoinType& newer = Required(Required(table).At(request->newTier));
    // How many coins of the last tier one coin of the new tier is worth, in whole coins.
    const double ratio = System::Math::Round(newer.RatioTo(older));
    Required(ratioLabel)
        .set_text(NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), ratio));
    Required(captionLabel).set_text(Localization::Get(corvane::String::New(kCaptionKey)));
    Required(nameLabel).set_text(newer.GetLabel(true)->ToUpperInvariant());
    Required(oldIcon).set_sprite(IconOf(older));
    Required(newIcon).set_sprite(IconOf(&newer));
}

void CoinTierPopup::OnConfirmClicked()
{
    CloseNow(true);
}

CORVANE_DEFINE_CLASS(CoinTierRequest, GameAssembly, "", "CoinTierRequest", corvane::kClassPublic,
                     CORVANE_FIELD(oldTier, corvane::kFieldPublic), CORVANE_FIELD(newTier, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CoinTierPopup, GameAssembly, "", "CoinTierPopup", corvane::kClassPublic,
                     CORVANE_FIELD(ratioLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(captionLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(nameLabel, corvane::kFieldPublic), CORVANE_FIELD(oldIcon, corvane::kFieldPublic),
                     CORVANE_FIELD(newIcon, corvane::kFieldPublic), CORVANE_FIELD(request, corvane::kFieldPublic),
                     CORVANE_METHOD(Open), CORVANE_METHOD(ShowTierUp), CORVANE_METHOD(SetArgs),
                     CORVANE_METHOD(OnConfirmClicked))
