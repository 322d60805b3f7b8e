/*
 * Checks that a label component shows a fixed prefix followed by the backend's time, which is the
 * local clock moved by a learned offset. The fixture pins the clock to one instant and puts the
 * component and its text on one object; the tests then run frames until the shown text changes.
 * The pinned clock and the offset are shared by the whole process, so TearDown resets both.
 */
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Views/Screens/ServerClockLabel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/GameFixture.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace server_clock_label_tests
{
using KestrumEngine::GameObject;
using System::DateTime;
using System::TimeSpan;

class ServerClockLabelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        corvane::SetClockForTests(kNow.get_Ticks());
        m_Host = GameObject::New(corvane::String::New("Server Clock"));
        m_Host->AddComponent<KestrumEngine::RectTransform>();
        m_Host->AddComponent<KestrumEngine::CanvasRenderer>();
        m_Label = m_Host->AddComponent<ServerClockLabel>();
        m_Label->label = m_Host->AddComponent<Text>();
    }
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Host);
        ServerClock::Reset();
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }

    std::string Shown()
    {
        // A text that was never set counts as empty, so the tests can wait for the first non-empty
        // text.
        corvane::String* text = m_Label->label->get_text();
        return text != nullptr ? text->ToUtf8() : "";
    }
    static std::string Expected(DateTime time)
    {
        return std::string(ServerClockLabel::kPrefix) + time.ToString()->ToUtf8();
    }

    static inline const DateTime kNow = DateTime::Create(2026, 7, 4, 9, 30, 15, 0, DateTime::kUtc);
    GameObject* m_Host = nullptr;
    ServerClockLabel* m_Label = nullptr;
};

TEST_F(ServerClockLabelTest, EveryFrameShowsNowMovedByTheOffsetLearnedFromTheBackend)
{
    ASSERT_TRUE(RunFramesUntil([&] { return !Shown().empty(); }, 3));
    EXPECT_EQ(Shown(), Expected(kNow)) << "no offset before the backend is heard from";

    // The backend reports 08:00:15 while the local clock says 09:30:15, an offset of minus 90
    // minutes. Two seconds later the local clock is at 09:30:17, so the label must show 08:00:17.
    // It moves with the clock and does not repeat the reported time.
    ServerClock::SetServerTime(kNow.Add(TimeSpan::FromMinutes(-90.0)));
    corvane::SetClockForTests(kNow.AddSeconds(2.0).get_Ticks());
    ASSERT_TRUE(RunFramesUntil([&] { return Shown() != Expected(kNow); }, 3));
    EXPECT_EQ(Shown(), Expected(DateTime::Create(2026, 7, 4, 8, 0, 17, 0, DateTime::kUtc)));
}

TEST_F(ServerClockLabelTest, WithoutItsLabelTheComponentShowsNothingAndTheFramesGoOn)
{
    Text* text = m_Label->label;
    // The text object lives on without being linked, so a write to it would still be seen within
    // the three frames.
    m_Label->label = nullptr;
    EXPECT_FALSE(RunFramesUntil([&] { return text->get_text() != nullptr && text->get_text()->get_Length() > 0; }, 3));
    EXPECT_EQ(ErrorsContaining("NullReference"), 0);
}
}
