// The shop screen: sections jumped to and slid to, the third page's first visit, the boost banner,
// and the entry points (badge button, link command) around it.

#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Views/Services/ScrollSnap.h"
#include "Game/Views/Shop/ShopEntryPoints.h"
#include "Game/Views/Shop/ShopScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Game/Model/Shop/ShopTestSupport.h"
#include "UISystem/Controls/ScrollRect.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

namespace shop_screen_tests
{
using namespace kestrum::test::shop;
using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// Counts the shop's third-page visits.
class ShopVisitProbe : public corvane::Object
{
    CORVANE_CLASS(ShopVisitProbe, corvane::Object)
    static void OnVisited() { ++s_Visits; }
    static inline int s_Visits = 0;
};

// A shop of four pages, each a content panel, inside a paged scroll view; section "top" on page 0,
// "packs" on page 3 (anchor at y -200, offset 40) and "far" on page 9.
class ShopScreenTest : public ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        ShopVisitProbe::s_Visits = 0;
        ShopScreen::ThirdPageVisited = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<ShopVisitProbe>().FindMethod("OnVisited", 0)));
    }
    void TearDown() override
    {
        ShopScreen::ThirdPageVisited = nullptr;
        ScreenLoader::CloseAll();
        ShopTest::TearDown();
    }
    static RectTransform* NewRect(const char* name, KestrumEngine::Transform* parent, Vector2 size)
    {
        auto* rect = GameObject::New(ShopText(name))->AddComponent<RectTransform>();
        if (parent != nullptr)
            rect->SetParent(parent, false);
        rect->set_sizeDelta(size);
        return rect;
    }
    ShopSection* Section(const char* name, int32_t page, float anchorY, float offset)
    {
        auto* section = static_cast<ShopSection*>(corvane::NewObject(corvane::ClassOf<ShopSection>()));
        section->Name = ShopText(name);
        section->Page = page;
        section->Offset = offset;
        RectTransform* content = (*m_Screen->pageContents)[static_cast<size_t>(std::min(page, 3))];
        section->Anchor = GameObject::New(ShopText(name))->get_transform();
        section->Anchor->SetParent(content, false);
        section->Anchor->set_localPosition(Vector3(0, anchorY, 0));
        return section;
    }
    ShopScreen* OpenShop(ShopScreenArgs* args)
    {
        GameObject* object = GameObject::New(ShopText("Shop"));
        object->SetActive(false);
        m_Screen = object->AddComponent<ShopScreen>();
        RectTransform* view = NewRect("Pages", object->get_transform(), Vector2(100, 100));
        RectTransform* strip = NewRect("Strip", view, Vector2(400, 100));
        auto* scroll = view->get_gameObject()->AddComponent<ScrollRect>();
        scroll->set_contentRect(strip);
        m_Screen->pageScroller = view->get_gameObject()->AddComponent<ScrollSnap>();
        m_Screen->pageScroller->scroll = scroll;
        m_Screen->pageScroller->pageCount = 4;
        m_Screen->pageContents = corvane::Array<RectTransform*>::New(4);
        for (size_t i = 0; i < 4; ++i)
            (*m_Screen->pageContents)[i] = NewRect("Page", strip, Vector2(100, 100));
        m_Screen->sections = Rows({Section("top", 0, -10, 0), Section("packs", 3, -200, 40), Section("far", 9, -5, 0)});
        m_Screen->boostBanner = GameObject::New(ShopText("Banner"));
        m_Screen->boostText = m_Screen->boostBanner->AddComponent<::Text>();
        // As the screen loader opens it: the arguments wait in its entry until the screen starts.
        ScreenLoader::GetEntry(ShopText(ShopScreen::SceneName), true)->pendingArgs = args;
        object->SetActive(true);
        m_Loop->RunFrame();
        return m_Screen;
    }
    float PageY(int32_t page) { return (*m_Screen->pageContents)[static_cast<size_t>(page)]->get_anchoredPosition().y; }

    ShopScreen* m_Screen = nullptr;
};

TEST_F(ShopScreenTest, OpeningWithoutASectionPlacesOnlyTheDefaultSection)
{
    OpenShop(ShopScreenArgs::New(ShopText("menu"), nullptr));
    EXPECT_EQ(PageY(0), 10) << "offset 0 less the anchor's -10";
    EXPECT_EQ(PageY(3), 0);
    EXPECT_EQ(m_Screen->pageScroller->GetCurrentPage(), 0);
}

TEST_F(ShopScreenTest, OpeningAtASectionSlidesItsPageContentOverHalfASecond)
{
    OpenShop(ShopScreenArgs::New(ShopText("menu"), ShopText("packs")));
    EXPECT_EQ(PageY(3), 0) << "the first frame shows the start";
    EXPECT_TRUE(m_Screen->pageScroller->gliding);
    EXPECT_EQ(m_Screen->pageScroller->targetPage, 3);
    bool between = false;
    RunFramesUntil(
        [&] {
            between = between || (PageY(3) > 0 && PageY(3) < 240);
            return PageY(3) == 240;
        },
        60);
    EXPECT_TRUE(between) << "it slides";
    EXPECT_EQ(PageY(3), 240) << "40 less the anchor's -200";
}

TEST_F(ShopScreenTest, ALinkToAnOpenShopJumpsAtOnceAndAFarPageMovesTheLastContent)
{
    OpenShop(nullptr);
    ShopLinkCommand::Instance()->Execute(Rows<corvane::String>({ShopText("shop"), ShopText("packs")}));
    EXPECT_EQ(PageY(3), 240) << "no slide";
    EXPECT_EQ(m_Screen->pageScroller->targetPage, 3);
    EXPECT_FALSE(m_Screen->pageScroller->gliding);
    EXPECT_TRUE(m_Screen->ShowSection(ShopText("far"), true));
    EXPECT_EQ(PageY(3), 5) << "page 9 is the last page's content";
    EXPECT_FALSE(m_Screen->ShowSection(ShopText("nowhere"), true));
    // The registry's built-in route is the shop's command: a bare "shop" reaches the open shop.
    RouteRegistry::routes = nullptr;
    EXPECT_TRUE(RouteRegistry::OpenRoute(ShopText("Shop"), nullptr));
    EXPECT_EQ(m_Screen->pageScroller->targetPage, 3) << "the open shop stays where it is";
}

TEST_F(ShopScreenTest, TheThirdPageCountsOncePerVisitThatShowedIt)
{
    KeyedCountsModel* counts = m_Progress->get_KeyedCounts();
    OpenShop(nullptr);
    m_Loop->RunFrames(2);
    m_Screen->get_gameObject()->SetActive(false);
    EXPECT_EQ(counts->GetOrDefault(ShopScreen::kVisitedCounter), 0) << "never on page 2";
    EXPECT_EQ(ShopVisitProbe::s_Visits, 0);

    m_Screen->get_gameObject()->SetActive(true);
    m_Screen->pageScroller->GoToPage(2, false);
    m_Loop->RunFrames(2);
    m_Screen->pageScroller->GoToPage(0, false);
    m_Loop->RunFrame();
    m_Screen->get_gameObject()->SetActive(false);
    EXPECT_EQ(counts->GetOrDefault(ShopScreen::kVisitedCounter), 1);
    EXPECT_EQ(ShopVisitProbe::s_Visits, 1);
}

TEST_F(ShopScreenTest, TheBannerShowsWhileThePackBoostRunsWithItsPercentage)
{
    OpenShop(nullptr);
    EXPECT_FALSE(m_Screen->boostBanner->get_activeSelf());
    SetBoostActive(1, true);
    EXPECT_TRUE(m_Screen->boostBanner->get_activeSelf()) << "the boost state's change refreshes the shop";
    EXPECT_EQ(TimeFormat::FormatPercent(0.5f)->ToUtf8(), "50%");
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = ShopText("50%");
    EXPECT_EQ(m_Screen->boostText->get_text()->ToUtf8(),
              Localization::Format(ShopText(ShopScreen::kBannerKey), arguments)->ToUtf8());
    SetBoostActive(1, false);
    EXPECT_FALSE(m_Screen->boostBanner->get_activeSelf());
}

TEST_F(ShopScreenTest, WithoutPagesTheShopOpensAndSaysSo)
{
    GameObject* object = GameObject::New(ShopText("Shop"));
    object->SetActive(false);
    auto* screen = object->AddComponent<ShopScreen>();
    object->SetActive(true);
    screen->SetArgs(ShopScreenArgs::New(ShopText("menu"), ShopText("packs")));
    EXPECT_EQ(ErrorsContaining(ShopScreen::kNoPagesError), 1);
}

// The boosts page's markers follow the pack boost's usability: the "not on offer" line while its
// effect cannot take hold, the "new" tag while it can and the shop's third page was never seen.
TEST_F(ShopScreenTest, TheBoostMarkersFollowWhetherThePackBoostCanTakeHoldAndTheThirdPageWasSeen)
{
    const struct
    {
        const char* name;
        bool gemPackOnSale;
        bool visited;
        bool effectOff;
        bool newMarker;
    } cases[] = {
        {"no pack it enlarges", false, false, true, false},
        {"usable, never visited", true, false, false, true},
        {"usable, visited", true, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Catalog->CoinPacks = c.gemPackOnSale ? PackArray({Pack("gems.small", 0, 100, 1)}) : PackArray({});
        KeyedCountsModel* counts = m_Progress->get_KeyedCounts();
        if (c.visited)
            counts->Increment(ShopScreen::kVisitedCounter);
        OpenShop(nullptr);
        m_Screen->effectOffA = GameObject::New(ShopText("Unavailable"));
        m_Screen->newMarker = GameObject::New(ShopText("New"));
        m_Screen->Refresh();
        EXPECT_EQ(m_Screen->effectOffA->get_activeSelf(), c.effectOff);
        EXPECT_EQ(m_Screen->newMarker->get_activeSelf(), c.newMarker);
        m_Screen->get_gameObject()->SetActive(false);
    }
}

TEST_F(ShopScreenTest, TheBadgeShowsUntilTheThirdPageWasVisitedAndThenNeverListensAgain)
{
    m_Catalog->CoinPacks = PackArray({Pack("gems.small", 0, 100, 1)}); // a pack the boost enlarges
    GameObject* object = GameObject::New(ShopText("ShopButton"));
    object->SetActive(false);
    auto* button = object->AddComponent<ShopBadgeButton>();
    button->badge = GameObject::New(ShopText("Badge"));
    object->SetActive(true);
    EXPECT_TRUE(button->badge->get_activeSelf());

    m_Progress->get_KeyedCounts()->Increment(ShopScreen::kVisitedCounter);
    ShopScreen::ThirdPageVisited->Invoke();
    EXPECT_FALSE(button->badge->get_activeSelf()) << "hears the visit";
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(button->badge->get_activeSelf());
    EXPECT_EQ(button->visitedHandler, nullptr) << "no longer listening";
}
}

CORVANE_DEFINE_CLASS(shop_screen_tests::ShopVisitProbe, GameAssembly, "Tests", "ShopVisitProbe", corvane::kClassPublic,
                     CORVANE_METHOD(OnVisited))
