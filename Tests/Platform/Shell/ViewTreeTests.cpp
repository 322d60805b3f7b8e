// The host's views: which view a point lands on, how subviews follow a change of size, and who
// is told when the input focus moves.

#include "Platform/Shell/ViewTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Counts its layouts.
class CountingView : public shell::View
{
public:
    using View::View;
    void LayoutSubviews() override
    {
        View::LayoutSubviews();
        ++layouts;
    }
    int layouts = 0;
};

// Notes, by name, each time it loses the input focus.
class FocusView : public shell::View
{
public:
    FocusView(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(log) {}
    void DidResignFirstResponder() override { m_Log.push_back(m_Name); }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

TEST(ViewTree, TheViewLosingTheFocusIsToldHowEverItGoes)
{
    std::vector<std::string> log;
    shell::View root;
    FocusView holder("holder", log);
    FocusView field("field", log);
    FocusView other("other", log);
    struct Row
    {
        const char* name;
        std::function<void()> move;
        std::vector<std::string> told;
        bool fieldKeepsIt;
    };
    const Row rows[] = {
        {"it resigns", [&] { field.ResignFirstResponder(); }, {"field"}, false},
        {"another takes it", [&] { other.BecomeFirstResponder(); }, {"field"}, false},
        {"it takes it again", [&] { field.BecomeFirstResponder(); }, {}, true},
        {"another resigns", [&] { other.ResignFirstResponder(); }, {}, true},
        {"it leaves its superview", [&] { field.RemoveFromSuperview(); }, {"field"}, false},
        {"its superview leaves the tree", [&] { holder.RemoveFromSuperview(); }, {"field"}, false},
        {"its superview moves to another", [&] { other.AddSubview(holder); }, {}, true},
        {"it moves to another superview", [&] { root.AddSubview(field); }, {}, true},
        {"a sibling leaves the tree", [&] { other.RemoveFromSuperview(); }, {}, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        root.AddSubview(holder);
        root.AddSubview(other);
        holder.AddSubview(field);
        field.BecomeFirstResponder();
        log.clear();
        row.move();
        EXPECT_EQ(log, row.told);
        EXPECT_EQ(field.IsFirstResponder(), row.fieldKeepsIt);
    }
    field.ResignFirstResponder();
}

TEST(ViewTree, PointsLandOnTheFrontmostDeepestVisibleView)
{
    shell::Window window(shell::Rect{0, 0, 300, 400});
    shell::View panel(shell::Rect{0, 100, 300, 200});
    shell::View button(shell::Rect{20, 20, 50, 50});
    shell::View cover(shell::Rect{0, 250, 300, 50});
    shell::View hidden(shell::Rect{0, 0, 300, 400});
    window.AddSubview(panel);
    panel.AddSubview(button);
    window.AddSubview(cover);
    window.AddSubview(hidden);
    hidden.SetHidden(true);

    const struct
    {
        double x, y;
        const shell::View* expected;
    } rows[] = {
        {10, 10, &window},   // only the window there; the hidden view takes nothing
        {30, 130, &button},  // in the panel's button: the deepest view
        {10, 110, &panel},   // in the panel beside its button
        {10, 260, &cover},   // where the panel and the cover overlap: the later one is in front
        {299, 399, &window}, // the last point inside
        {300, 10, nullptr},  // the right edge is outside
        {-1, 10, nullptr},
    };
    for (const auto& row : rows)
        EXPECT_EQ(window.HitTest(row.x, row.y), row.expected) << row.x << ", " << row.y;

    // Bounds starting at -100 move the panel's content 100 points to the right.
    panel.SetBounds({-100, 0, 300, 200});
    EXPECT_EQ(window.HitTest(30, 130), &panel);
    EXPECT_EQ(window.HitTest(130, 130), &button);
}

TEST(ViewTree, FlexibleSubviewsFollowTheirSuperviewsSize)
{
    shell::Window window(shell::Rect{0, 0, 320, 480});
    CountingView game(shell::Rect{0, 0, 320, 480});
    game.SetAutoresizingMask(shell::kViewAutoresizingFlexibleSize);
    shell::View wide(shell::Rect{0, 400, 320, 80});
    wide.SetAutoresizingMask(shell::kViewAutoresizingFlexibleWidth);
    shell::View fixed(shell::Rect{10, 10, 50, 50});
    window.AddSubview(game);
    game.AddSubview(wide);
    game.AddSubview(fixed);

    window.SetFrame({0, 0, 480, 320});
    EXPECT_EQ(game.GetFrame(), (shell::Rect{0, 0, 480, 320}));
    EXPECT_EQ(game.GetBounds(), (shell::Rect{0, 0, 480, 320}));
    EXPECT_EQ(game.layouts, 1);
    EXPECT_EQ(wide.GetFrame(), (shell::Rect{0, 400, 480, 80})) << "only the width follows";
    EXPECT_EQ(fixed.GetFrame(), (shell::Rect{10, 10, 50, 50}));

    window.SetFrame({0, 0, 480, 320});
    EXPECT_EQ(game.layouts, 1) << "the same size changes nothing";
    window.SetFrame({0, 0, 100, 100});
    EXPECT_EQ(wide.GetFrame().width, 100);
    wide.SetFrame({0, 0, 20, 80});
    window.SetFrame({0, 0, 0, 0});
    EXPECT_EQ(wide.GetFrame().width, 0) << "a size never goes below zero";
}
}
