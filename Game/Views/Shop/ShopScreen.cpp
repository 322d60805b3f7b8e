/*
 * Opens the shop through the screen loader, moves it to named sections, and keeps its banner and
 * markers in step with purchases. An opening passes its arguments to SetArgs, which stores them,
 * refreshes the state and may start a glide to a section. While enabled, the screen listens to two
 * purchase events, and both lead back to Refresh, which reads the player's progress and hands
 * plain flags to ApplyState. Update only notes that the third page was seen; OnDisable turns that
 * note into a count and an event. The handlers made in OnEnable are kept in fields because
 * OnDisable needs them to disconnect.
 */
#include "Game/Views/Shop/ShopScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Model/Shop/ShopViewUtil.h"
#include "Game/Views/Services/ScrollSnap.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Text/Text.h"

#include <algorithm>

using KestrumEngine::Object;
using KestrumEngine::Vector2;

namespace
{
// Keeps the content's x, so a section move changes only the vertical position.
void PlaceAt(KestrumEngine::RectTransform* content, float y)
{
    content->set_anchoredPosition(Vector2(content->get_anchoredPosition().x, y));
}
}

// Moving the content up by as much as the anchor lies below its parent's origin brings the anchor
// into place. With Offset 50 and an anchor at y -400, the content goes to 450.
float ShopSection::TargetY()
{
    return Offset - Anchor->get_localPosition().y;
}

ShopScreenArgs* ShopScreenArgs::New(corvane::String* source, corvane::String* section)
{
    auto* arguments = static_cast<ShopScreenArgs*>(corvane::NewObject(corvane::ClassOf<ShopScreenArgs>()));
    arguments->Source = source;
    arguments->Section = section;
    return arguments;
}

void ShopScreen::Open(ShopScreenArgs* arguments)
{
    ScreenLoader::Open(corvane::String::New(SceneName), arguments);
}

// Yields null both for a screen of another type and for one already destroyed, so callers need
// only a null check. It does not ask whether the screen is active; IsShown adds that.
ShopScreen* ShopScreen::FindOpen()
{
    auto* screen = dynamic_cast<ShopScreen*>(ScreenLoader::GetScreen(corvane::String::New(SceneName)));
    return Object::op_Implicit(screen) ? screen : nullptr;
}

bool ShopScreen::IsShown()
{
    ShopScreen* screen = FindOpen();
    return screen != nullptr && screen->get_gameObject()->get_activeSelf();
}

corvane::String* ShopScreen::GetOpenSource()
{
    // Each link may be absent: no open shop, a shop given no shop arguments, or arguments without
    // a source. All three give the empty string, so the caller never gets null.
    ShopScreen* screen = FindOpen();
    if (screen == nullptr || screen->args == nullptr || screen->args->Source == nullptr)
        return corvane::String::Empty();
    return screen->args->Source;
}

// An open shop keeps its old arguments here, so GetOpenSource still reports where it was first
// opened from. Only a fresh opening carries the link source.
void ShopScreen::OpenAtSection(corvane::String* section)
{
    if (ShopScreen* screen = FindOpen())
        screen->ShowSection(section, true);
    else
        Open(ShopScreenArgs::New(corvane::String::New(kLinkSource), section));
}

void ShopScreen::SetArgs(ScreenArgs* arguments)
{
    // Arguments of another type become null, and the shop then opens without a source or a
    // section.
    args = dynamic_cast<ShopScreenArgs*>(arguments);
    // The collection containers stay as the scene lays them out: the collection's item views are
    // not part of this build.
    Refresh();
    // The glide starts after the arguments are stored and the state is applied. An unknown section
    // name simply leaves the shop where it is.
    if (args != nullptr && !corvane::String::IsNullOrEmpty(args->Section))
        AnimateToSection(args->Section, kSectionSlideSeconds);
}

void ShopScreen::OnEnable()
{
    // Both handlers look their method up by name and parameter count, so renaming a method means
    // changing the string here and the entry in the class table below.
    purchasedHandler = System::MulticastDelegate::New(corvane::ClassOf<PurchaseRecordHandler>(), this,
                                                      *GetClass().FindMethod("OnPurchased", 1));
    stateHandler =
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this, *GetClass().FindMethod("Refresh", 0));
    EventSubscription::Connect(PurchaseFlow::Succeeded, purchasedHandler);
    EventSubscription::Connect(PurchaseStateModel::PurchasesChanged, stateHandler);
    thirdPageSeen = false;
    // Checked after connecting, so a shop without pages still follows purchases, and OnDisable has
    // matching handlers to remove.
    if (pageContents == nullptr || pageContents->get_Length() == 0)
    {
        GameLog::Error(corvane::String::New(kNoPagesError));
        return;
    }
    // No jump: the default section's content is placed, but the pager stays on its current page.
    ShowSectionEntry(FindSection(corvane::String::New(kDefaultSection)), false);
}

// Polls the pager each frame until the visited page, index 2 and so the third, is current. After
// that the flag short-circuits the test for the rest of this showing.
void ShopScreen::Update()
{
    if (!thirdPageSeen && Object::op_Implicit(pageScroller) && pageScroller->GetCurrentPage() == kVisitedPage)
        thirdPageSeen = true;
}

void ShopScreen::OnDisable()
{
    // One showing adds at most one to the counter, however often the player swiped to the page.
    // The flag is cleared before the listeners run.
    if (thirdPageSeen)
    {
        thirdPageSeen = false;
        Game::get_Progress()->get_KeyedCounts()->Increment(kVisitedCounter);
        if (ThirdPageVisited != nullptr)
            ThirdPageVisited->Invoke();
    }
    Unregister();
    EventSubscription::Disconnect(PurchaseFlow::Succeeded, purchasedHandler);
    EventSubscription::Disconnect(PurchaseStateModel::PurchasesChanged, stateHandler);
    StopAllCoroutines();
}

bool ShopScreen::ShowSection(corvane::String* name, bool jump)
{
    return ShowSectionEntry(FindSection(name), jump);
}

ShopSection* ShopScreen::FindSection(corvane::String* name)
{
    if (sections == nullptr)
        return nullptr;
    // Empty entries are skipped, and with duplicate names the first section in the array wins.
    for (ShopSection* section : *sections)
        if (section != nullptr && corvane::String::op_Equality(section->Name, name))
            return section;
    return nullptr;
}

KestrumEngine::RectTransform* ShopScreen::PageContentOf(ShopSection* section)
{
    if (pageContents == nullptr || pageContents->get_Length() == 0)
        return nullptr;
    // A page number outside the array falls to the nearest end: with three pages, 5 becomes 2 and
    // -1 becomes 0. The empty array was ruled out above, since the clamp needs a valid upper
    // bound.
    const int32_t page = std::clamp(section->Page, 0, pageContents->get_Length() - 1);
    KestrumEngine::RectTransform* content = (*pageContents)[static_cast<size_t>(page)];
    return Object::op_Implicit(content) ? content : nullptr;
}

// True means that the section exists and its anchor is alive, even if there was no page content to
// place. A missing section or anchor changes nothing.
bool ShopScreen::ShowSectionEntry(ShopSection* section, bool jump)
{
    if (section == nullptr || !Object::op_Implicit(section->Anchor))
        return false;
    if (jump && Object::op_Implicit(pageScroller))
        pageScroller->GoToPage(section->Page, false);
    if (KestrumEngine::RectTransform* content = PageContentOf(section))
        PlaceAt(content, section->TargetY());
    return true;
}

// Returns as soon as the glide is started; true does not mean that it has arrived.
bool ShopScreen::AnimateToSection(corvane::String* name, float duration)
{
    ShopSection* section = FindSection(name);
    if (section == nullptr || !Object::op_Implicit(section->Anchor))
        return false;
    StartCoroutine(ScrollToSection(section, duration));
    return true;
}

// Turns the pager to the section's page, then moves that page's content in a straight line from
// its present height to the section, one step per frame.
corvane::Enumerator ShopScreen::ScrollToSection(ShopSection* section, float duration)
{
    if (section == nullptr || !Object::op_Implicit(section->Anchor))
        co_return;
    if (Object::op_Implicit(pageScroller))
        pageScroller->GoToPage(section->Page, true);
    KestrumEngine::RectTransform* content = PageContentOf(section);
    if (content == nullptr)
        co_return;
    // A zero or negative duration skips the loop, so the division by duration is never reached
    // with zero, and the last line places the content at once.
    float left = std::max(duration, 0.0f);
    const float startY = content->get_anchoredPosition().y;
    while (left > 0.0f)
    {
        // With a duration of 0.5 and 0.25 left, t is 0.5; from 100 towards 300 the content stands
        // at 200.
        const float t = std::clamp(1.0f - left / duration, 0.0f, 1.0f);
        // The target is worked out anew each step, so the glide follows an anchor that moves
        // meanwhile.
        PlaceAt(content, startY + (section->TargetY() - startY) * t);
        left -= KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
        // The anchor or the content may have been destroyed between frames, so both are tested
        // again before the next use.
        if (!Object::op_Implicit(section->Anchor) || !Object::op_Implicit(content))
            co_return;
    }
    // The loop ends with its last step short of the target; this sets the exact position.
    PlaceAt(content, section->TargetY());
}

void ShopScreen::Refresh()
{
    PlayerProgress* progress = Game::get_Progress();
    PurchaseStateModel* state = progress->get_PurchaseState();
    // A counter of zero or less, or one not yet stored if the default is zero, means the third
    // page still counts as unvisited.
    ApplyState(state->IsActive(CoinPackDef::kPackBoostId), state->IsEffectUsable(CoinPackDef::kPackBoostId),
               progress->get_KeyedCounts()->GetOrDefault(kVisitedCounter) <= 0);
}

// Works from the three flags alone for visibility, so a repeated call with the same flags gives
// the same picture. The boost running and its effect being usable are separate: the banner follows
// the first, the two effect-off objects the second.
void ShopScreen::ApplyState(bool boostActive, bool effectUsable, bool neverVisited)
{
    if (alwaysShown != nullptr)
        for (KestrumEngine::GameObject* object : *alwaysShown)
            ShopViewUtil::SetActive(object, true);
    ShopViewUtil::SetActive(boostBanner, boostActive);
    ShopCatalog* catalog = ShopCatalog::get_Instance();
    BoostProductDef* boost = catalog != nullptr ? catalog->FindBoost(CoinPackDef::kPackBoostId) : nullptr;
    // Without a catalog, a matching product or a live text, the banner keeps its previous wording.
    if (boostActive && Object::op_Implicit(boostText) && boost != nullptr)
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] = TimeFormat::FormatPercent(static_cast<float>(boost->Value));
        boostText->set_text(Localization::Format(corvane::String::New(kBannerKey), arguments));
    }
    ShopViewUtil::SetActive(effectOffA, !effectUsable);
    // Needs both conditions, so the marker goes at the first Refresh after a visit has been
    // counted.
    ShopViewUtil::SetActive(newMarker, effectUsable && neverVisited);
    ShopViewUtil::SetActive(effectOffB, !effectUsable);
}

namespace
{
// The game's analytics read the open shop's source here. Installed before main: the game is linked whole, so every
// program with the request has this answer too.
struct ShopSourceRequestsRegistrar
{
    ShopSourceRequestsRegistrar() { ViewRequests::answers.shopOpenSource = &ShopScreen::GetOpenSource; }
} s_ShopSourceRequestsRegistrar;
}

// The fields marked as not serialized hold run-time state of one open screen; the public ones come
// from the scene.
CORVANE_DEFINE_CLASS(ShopSection, GameAssembly, "", "ShopSection", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(Name, corvane::kFieldPublic), CORVANE_FIELD(Anchor, corvane::kFieldPublic),
                     CORVANE_FIELD(Offset, corvane::kFieldPublic), CORVANE_FIELD(Page, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ShopScreenArgs, GameAssembly, "", "ShopScreenArgs", corvane::kClassPublic,
                     CORVANE_FIELD(Source, corvane::kFieldPublic), CORVANE_FIELD(Section, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    ShopScreen, GameAssembly, "", "ShopScreen", corvane::kClassPublic,
    CORVANE_FIELD(pageContents, corvane::kFieldPublic), CORVANE_FIELD(collectionContainers, corvane::kFieldPublic),
    CORVANE_FIELD(pageScroller, corvane::kFieldPublic), CORVANE_FIELD(alwaysShown, corvane::kFieldPublic),
    CORVANE_FIELD(effectOffA, corvane::kFieldPublic), CORVANE_FIELD(newMarker, corvane::kFieldPublic),
    CORVANE_FIELD(effectOffB, corvane::kFieldPublic), CORVANE_FIELD(boostBanner, corvane::kFieldPublic),
    CORVANE_FIELD(boostText, corvane::kFieldPublic), CORVANE_FIELD(sections, corvane::kFieldPublic),
    CORVANE_FIELD(args, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(thirdPageSeen, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(purchasedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(stateHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_STATIC_FIELD(ThirdPageVisited, corvane::kFieldPublic), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(Update), CORVANE_METHOD(Refresh), CORVANE_METHOD(OnPurchased), CORVANE_METHOD(ShowSection),
    CORVANE_METHOD(AnimateToSection), CORVANE_METHOD(Open), CORVANE_METHOD(IsShown), CORVANE_METHOD(GetOpenSource))
