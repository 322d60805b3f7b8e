/*
 * Checks that a badge object is active exactly while the support desk in SupportDesk::s_Instance
 * holds a positive unread count. A test plants a desk with a chosen count, then builds a badge
 * host whose enabling triggers the first refresh. The instance is static, so TearDown clears it
 * before the next test.
 */
#include "Game/Views/PlatformServices/SupportBadge.h"
#include "Game/Views/PlatformServices/SupportDesk.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{
class SupportBadgeTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        SupportDesk::s_Instance = nullptr;
        GameFixture::TearDown();
    }
    // A desk that never woke (no client installed), taken as the instance.
    static SupportDesk* SleepingDesk(int32_t unread)
    {
        auto* object = KestrumEngine::GameObject::New(corvane::String::New("Support"));
        // Inactive before the component goes on, so the desk does not wake and the count and the
        // instance can be set by hand.
        object->SetActive(false);
        auto* desk = object->AddComponent<SupportDesk>();
        desk->unreadCount = unread;
        SupportDesk::s_Instance = desk;
        return desk;
    }
    static SupportBadge* NewBadge()
    {
        auto* host = KestrumEngine::GameObject::New(corvane::String::New("Badge Host"));
        // Enabling refreshes at once, so the host stays inactive until its badge field is filled.
        host->SetActive(false);
        auto* badge = host->AddComponent<SupportBadge>();
        badge->badge = KestrumEngine::GameObject::New(corvane::String::New("Badge"));
        host->SetActive(true);
        return badge;
    }
};

TEST_F(SupportBadgeTest, TheBadgeShowsWhileTheDeskHasUnreadMessages)
{
    struct UnreadCase
    {
        bool desk;
        int32_t unread;
        bool shown;
    };
    // The row with -1 pins the rule to counts above zero; a mere test for nonzero would show the
    // badge there.
    const UnreadCase cases[] = {{false, 0, false}, {true, 0, false}, {true, 2, true}, {true, -1, false}};
    for (const UnreadCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.desk) + " " + std::to_string(c.unread));
        SupportDesk::s_Instance = nullptr;
        if (c.desk)
            SleepingDesk(c.unread);
        EXPECT_EQ(NewBadge()->badge->get_activeSelf(), c.shown) << "refreshed on enable";
    }
}

TEST_F(SupportBadgeTest, ADestroyedDeskHidesTheBadgeAndACountCanBeGivenDirectly)
{
    SupportDesk* desk = SleepingDesk(4);
    SupportBadge* badge = NewBadge();
    ASSERT_TRUE(badge->badge->get_activeSelf());
    KestrumEngine::Object::DestroyImmediate(desk->get_gameObject());
    // The desk held 4 unread, so the badge can go dark here only because a destroyed desk counts
    // as none.
    badge->Refresh();
    EXPECT_FALSE(badge->badge->get_activeSelf());
    badge->ShowCount(1);
    EXPECT_TRUE(badge->badge->get_activeSelf());
    badge->ShowCount(0);
    EXPECT_FALSE(badge->badge->get_activeSelf());
}
}
