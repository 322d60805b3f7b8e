// The kit's chat box in the player (Samples/UI/kit-chat-box.json): a text list shows the newest six
// lines of its history in a label, a drag on the label or its slider scrolls it, an input field
// posts what is typed to it on Return, a backdrop stretches to nine tenths of the screen's width, and a marker tags its
// gem. The sample's feeder logs every change of the shown lines and the marked object's tag.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_chat_box_scene
{
std::string ShownLines(const std::string& output)
{
    std::string shown;
    const std::string marker = "ChatBoxFeeder: shown ";
    for (size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1))
    {
        const size_t start = at + marker.size();
        shown += output.substr(start, output.find('\n', start) - start) + "\n";
    }
    return shown;
}

TEST(KitChatBoxScene, TypedLinesJoinTheHistoryAndTheSliderScrollsIt)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-chat-box.json");
    // A tap on the entry field (392, 464), a typed line and Return; a drag down the log (300, 150) by
    // 80 pixels; a press at the slider's right end (680, 344), then the left arrow, which steps its
    // three steps back to the middle one.
    std::string script = "refresh 10\ntouch-down 1 392 464\nrefresh 2\ntouch-up 1 392 464\nrefresh 4\n"
                         "type Hello kit\nrefresh 2\nkey-down 13\nrefresh 1\nkey-up 13\nrefresh 5\n"
                         "touch-down 1 300 150\nrefresh 1\n";
    for (int step = 1; step <= 8; ++step)
        script += "touch-move 1 300 " + std::to_string(150 + 10 * step) + "\nrefresh 1\n";
    script += "touch-up 1 300 230\nrefresh 3\ntouch-down 1 680 344\nrefresh 2\ntouch-up 1 680 344\nrefresh 3\n"
              "key-down 276\nrefresh 2\nkey-up 276\nrefresh 5\n";
    const std::string events = WriteEventScript(folder, "chat.txt", script);
    const ui_shots::Shot taken =
        ui_shots::Shoot(folder, data, "kit-chat-box", "-frames 40 -startTime 1700000000 -events '" + events + "'",
                        ui_shots::kPlayerDevice);
    if (taken.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    const ProgramRun& run = taken.run;
    ui_shots::ExpectCleanOutput(run);
    // Seven notes, the last six shown as the chat follows its end; the posted line; the top of the
    // history once the drag pulled it down; the end again at the slider's end; one line up from
    // there at its middle step.
    EXPECT_EQ(ShownLines(run.output), "Note 2|Note 3|Note 4|Note 5|Note 6|Note 7\n"
                                      "Note 3|Note 4|Note 5|Note 6|Note 7|Hello kit\n"
                                      "Note 1|Note 2|Note 3|Note 4|Note 5|Note 6\n"
                                      "Note 3|Note 4|Note 5|Note 6|Note 7|Hello kit\n"
                                      "Note 2|Note 3|Note 4|Note 5|Note 6|Note 7\n")
        << run.output;
    EXPECT_NE(run.output.find("ChatBoxFeeder: marked tag GameController"), std::string::npos) << run.output;

    if (taken.frame.width != 1024 || taken.frame.height != 768)
        return;
    const RGBA8Image& frame = taken.frame;
    auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(frame, x, y); };
    const std::vector<int> clear{38, 51, 76};
    // The backdrop, 100 wide in the data, spans 922 of the 1024 pixels once stretched.
    EXPECT_EQ(pixel(30, 384), clear) << "left of the stretched backdrop";
    EXPECT_NE(pixel(70, 384), clear) << "the stretched backdrop's left part";
    EXPECT_NE(pixel(954, 700 - 384), clear) << "the stretched backdrop's right part";
    // The slider's fill covers the half of its track left of the middle (392, 344).
    const std::vector<int> filled = pixel(330, 344);
    const std::vector<int> track = pixel(460, 344);
    EXPECT_GT(filled[0], track[0] + 40) << "the orange fill left of the middle";
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-chat-box.png", "kit-chat-box",
                              GoldenRule::kFiltered));
}

TEST(KitChatBoxScene, TheStretchedBackdropFollowsAResizedScreen)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-chat-box.json");
    const std::string events = WriteEventScript(folder, "resize.txt", "refresh 10\nresize 800 600\nrefresh 5\n");
    const ui_shots::Shot taken = ui_shots::Shoot(
        folder, data, "kit-chat-box-800x600", "-frames 12 -events '" + events + "'", ui_shots::kPlayerDevice, 800, 600);
    if (taken.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ui_shots::ExpectCleanOutput(taken.run);
    ASSERT_EQ(taken.frame.width, 800);
    auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(taken.frame, x, y); };
    const std::vector<int> clear{38, 51, 76};
    // Nine tenths of 800 is 720, from x 40 to 760; the 922 it had would cover both edges.
    EXPECT_EQ(pixel(20, 300), clear) << "left of the backdrop stretched again";
    EXPECT_NE(pixel(60, 300), clear) << "its left part";
    EXPECT_EQ(pixel(780, 300), clear) << "right of it";
}
}
