// The world map's heads-up pointers (the player's zone, the reset portal) are clamped to their
// layer's area wherever their target lies: read from the map's scene file, every place the area
// allows keeps a pointer on the screen and off the map's own buttons.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace world_map_pointer_area_tests
{
// An axis-aligned box with y growing upwards, so bottom is the smaller number, unlike the top-down
// rows of the screenshot tests.
struct Box
{
    double left = 0, bottom = 0, right = 0, top = 0;
};

// Index 0 is x and 1 is y. The fallback stands in only for a field that is absent; one that is
// present must be an array with a number at that index.
double Component(const rapidjson::Value& rect, const char* field, int index, double fallback)
{
    return rect.HasMember(field) ? rect[field][index].GetDouble() : fallback;
}

// The box of a child's rect inside its parent's box.
Box Place(const Box& parent, const rapidjson::Value& object)
{
    // With only a size of 200 x 100 and a position of (10, 20) in a 1024 x 768 parent, both
    // anchors fall on (512, 384), the pivot lands on (522, 404) and the box is 422..622 by
    // 354..454.
    const rapidjson::Value& rect = object["rect"];
    Box box;
    const double width = parent.right - parent.left, height = parent.top - parent.bottom;
    const double minX = parent.left + width * Component(rect, "anchorMin", 0, 0.5);
    const double maxX = parent.left + width * Component(rect, "anchorMax", 0, 0.5);
    const double minY = parent.bottom + height * Component(rect, "anchorMin", 1, 0.5);
    const double maxY = parent.bottom + height * Component(rect, "anchorMax", 1, 0.5);
    // The size is added to the span between the anchors: with anchors 0 and 1 across 1024, a size
    // of -40 gives a width of 984, while equal anchors leave the size as it is.
    const double sizeX = maxX - minX + Component(rect, "size", 0, 0);
    const double sizeY = maxY - minY + Component(rect, "size", 1, 0);
    // The pivot fraction is used twice: here to pick the point between the anchors that the
    // position is measured from, and below to say how much of the box lies left of and below that
    // point.
    const double pivotX = minX + (maxX - minX) * Component(rect, "pivot", 0, 0.5) + Component(rect, "position", 0, 0);
    const double pivotY = minY + (maxY - minY) * Component(rect, "pivot", 1, 0.5) + Component(rect, "position", 1, 0);
    box.left = pivotX - sizeX * Component(rect, "pivot", 0, 0.5);
    box.bottom = pivotY - sizeY * Component(rect, "pivot", 1, 0.5);
    box.right = box.left + sizeX;
    box.top = box.bottom + sizeY;
    return box;
}

// Searches direct children only and returns the first with the name, or null. The pointer refers
// into the parsed document, so it is valid only while that document lives unchanged.
const rapidjson::Value* Child(const rapidjson::Value& object, const char* name)
{
    for (const rapidjson::Value& child : object["children"].GetArray())
        if (std::string(child["name"].GetString()) == name)
            return &child;
    return nullptr;
}

bool Overlap(const Box& a, const Box& b)
{
    // The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at
    // x 100 and one starting there are apart.
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

TEST(WorldMapPointerAreaTest, EveryPlaceAPointerCanTakeStaysOnTheScreenAndOffTheMapsButtons)
{
    // Declared first because canvas, layer, pointer and button all point into it.
    rapidjson::Document scene;
    std::string error;
    ASSERT_TRUE(ParseDescriptionJson(
        kestrum::test::ReadWholeFile((std::filesystem::path(KESTRUM_SAMPLES_DIR) / "Game" / "WorldMap.json").string()),
        scene, error))
        << error;
    const rapidjson::Value* canvas = nullptr;
    // The loop has no early exit, so if several objects bore the name the last would be taken.
    for (const rapidjson::Value& object : scene["objects"].GetArray())
        canvas = std::string(object["name"].GetString()) == "World Map Canvas" ? &object : canvas;
    ASSERT_NE(canvas, nullptr);
    // The canvas is taken to fill a 1024 x 768 screen with its origin at the lower left; the boxes
    // of the layer and the buttons are worked out from it.
    const Box screen{0, 0, 1024, 768};
    const rapidjson::Value* layer = Child(*canvas, "Map Buttons");
    ASSERT_NE(layer, nullptr);
    // The layer is a direct child of the canvas, so placing it once inside the screen gives its
    // box in screen units.
    const Box area = Place(screen, *layer);
    const char* const buttons[] = {"Play", "Shop Button", "Settings Button", "Achievements Button",
                                   "Free Reward Place"};
    for (const char* pointerName : {"Current Zone", "Reset"})
    {
        SCOPED_TRACE(pointerName);
        const rapidjson::Value* pointer = Child(*layer, pointerName);
        ASSERT_NE(pointer, nullptr);
        // The pointer's centre goes anywhere in the area: its reach is the area grown by half its size.
        const double halfWidth = (*pointer)["rect"]["size"][0].GetDouble() / 2;
        // The size is halved as it stands in the file, which is the pointer's full extent only
        // while its anchors coincide.
        const double halfHeight = (*pointer)["rect"]["size"][1].GetDouble() / 2;
        // For example, an area spanning x 100..900 and a pointer 60 wide give a reach of 70..930.
        // Testing this one box covers every clamped position at once, with no need to sample
        // targets.
        const Box reach{area.left - halfWidth, area.bottom - halfHeight, area.right + halfWidth, area.top + halfHeight};
        EXPECT_GE(reach.left, screen.left);
        EXPECT_GE(reach.bottom, screen.bottom);
        EXPECT_LE(reach.right, screen.right);
        EXPECT_LE(reach.top, screen.top);
        for (const char* buttonName : buttons)
        {
            const rapidjson::Value* button = Child(*canvas, buttonName);
            // A button that is renamed or moved out of the canvas fails here and does not silently
            // drop out of the check.
            ASSERT_NE(button, nullptr) << buttonName;
            const Box place = Place(screen, *button);
            EXPECT_FALSE(Overlap(reach, place))
                << buttonName << " at " << place.left << ".." << place.right << " x " << place.bottom << ".."
                << place.top << " under a pointer reaching " << reach.left << ".." << reach.right << " x "
                << reach.bottom << ".." << reach.top;
        }
    }
}
}
