// A described sprite's "meshType": a tight sprite reaches the player with a mesh that covers every
// visible texel of its rectangle and less than the rectangle, a full-rect one with its quad, and a
// mesh type the builder does not know is refused with its path.

#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using kestrum::test::BuildDescription;
using kestrum::test::Built;
using kestrum::test::Exists;
using kestrum::test::FaultLinesOf;
using kestrum::test::LoadedDataFolder;
using kestrum::test::TemporaryFolder;

// A disc on a transparent square: its corners are margins a tight mesh leaves out.
const char kDiscArt[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<circle cx="32" cy="32" r="28" fill="#e0a020"/></svg>)";

// The same disc as a tight sprite and as a quad, pivots at their lower left corners, one pixel a
// sixty-fourth of a unit.
const char kDiscSprites[] = R"({"scenes": ["a"], "assets": {
    "Textures/Disc": {"class": "Texture2D", "image": "disc.svg"},
    "Sprites/Tight": {"class": "Sprite", "texture": {"asset": "Textures/Disc"}, "pivot": [0, 0],
                      "pixelsPerUnit": 64, "meshType": "tight"},
    "Sprites/Quad": {"class": "Sprite", "texture": {"asset": "Textures/Disc"}, "pivot": [0, 0],
                     "pixelsPerUnit": 64, "meshType": "fullRect"}},
  "objects": [{"name": "Tight", "components": [{"class": "SpriteRenderer", "m_Sprite": {"asset": "Sprites/Tight"}}]},
              {"name": "Quad", "components": [{"class": "SpriteRenderer", "m_Sprite": {"asset": "Sprites/Quad"}}]}]})";

// Null comes back when the path finds no object or the object has no SpriteRenderer, so a scene
// that lacks either ends in CheckSpriteMeshes' message and not in a crash.
Sprite* SpriteMeshSpriteOf(const char* path)
{
    Kestrum::GameObject* gameObject = FindGameObjectByPath(path);
    const SpriteRenderer* renderer = gameObject != nullptr ? gameObject->QueryComponent<SpriteRenderer>() : nullptr;
    return renderer != nullptr ? renderer->GetSprite().Deref() : nullptr;
}

// Twice the signed area of the triangle a, b, c.
float SpriteMeshCross(const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    // For (0, 0), (4, 0), (0, 4) this is 4 * 4 - 0 * 0 = 16, twice the area of 8; with the last
    // two corners swapped it is -16. MeasureSpriteMesh uses the size for areas and the sign to
    // tell on which side of an edge a point lies.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Everything starts at zero, so a measurement that stops early reads as a mesh with no visible
// texels.
struct SpriteMeshCoverage
{
    size_t vertices = 0;
    size_t indices = 0;
    // In square pixels.
    float area = 0.0f;
    // Texels whose alpha is not zero, however faint.
    int visibleTexels = 0;
    // Counted among visibleTexels as well, so it is at most that number.
    int uncoveredVisibleTexels = 0;
};

// The sprite's triangles measured in pixels of its rectangle (its pivot at the lower left corner),
// and its texture's visible texels that no triangle covers.
SpriteMeshCoverage MeasureSpriteMesh(const Sprite& sprite)
{
    SpriteMeshCoverage coverage;
    const SharedSpriteRenderData& data = *sprite.GetRenderData().GetSharedData();
    coverage.vertices = data.vertices.size();
    coverage.indices = data.indices.size();
    // Positions in units become pixels: at 64 pixels a unit, a vertex at (1, 0.5) lands on (64,
    // 32). Only with the pivot at the lower left corner do these share their origin with the texel
    // coordinates below; another pivot would shift the mesh against the image.
    std::vector<Vector2f> pixels;
    for (const SpriteVertex& vertex : data.vertices)
        pixels.emplace_back(vertex.pos.x * sprite.GetPixelsToUnits(), vertex.pos.y * sprite.GetPixelsToUnits());
    // Writing the bound as i + 2 keeps an empty list from wrapping below zero and skips an
    // incomplete last triple; six indices give i = 0 and 3. The absolute value lets triangles of
    // either winding add up. Overlapping triangles would be counted twice, so the sum is the
    // covered area only for a mesh without overlaps.
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3)
        coverage.area += std::fabs(SpriteMeshCross(pixels[data.indices[i]], pixels[data.indices[i + 1]],
                                                   pixels[data.indices[i + 2]])) /
                         2;
    Texture2D* texture = sprite.GetRenderData().texture.Deref();
    ImageReference image;
    // The vertex, index and area figures are already complete here. The texel counts stay at zero,
    // and the quad's row in CheckSpriteMeshes asks for more than zero visible texels, so an
    // unreadable texture cannot pass as full coverage.
    if (texture == nullptr || !texture->GetImageReference(image, 0, 0))
        return coverage;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        for (int32_t x = 0; x < image.GetWidth(); ++x)
        {
            // Reads four bytes a texel with alpha as the last: for x = 10 that is byte 43 of the
            // row. A texture format with another layout would need another reading.
            if (image.GetRowPtr(y)[x * 4 + 3] == 0)
                continue;
            ++coverage.visibleTexels;
            // A texel is judged by its centre alone, (0.5, 0.5) for the first one. Row y is
            // compared with mesh height y directly, so row 0 counts as the bottom of the
            // rectangle.
            const Vector2f centre(x + 0.5f, y + 0.5f);
            bool covered = false;
            for (size_t i = 0; !covered && i + 2 < data.indices.size(); i += 3)
            {
                const Vector2f& a = pixels[data.indices[i]];
                const Vector2f& b = pixels[data.indices[i + 1]];
                const Vector2f& c = pixels[data.indices[i + 2]];
                const float ab = SpriteMeshCross(a, b, centre), bc = SpriteMeshCross(b, c, centre),
                            ca = SpriteMeshCross(c, a, centre);
                // A point is inside when it lies on the same side of all three edges; both signs
                // are accepted because the winding is not fixed. Zero counts as inside, otherwise
                // texel centres on the diagonal shared by the quad's two triangles would be
                // reported as uncovered.
                covered = (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
            }
            coverage.uncoveredVisibleTexels += covered ? 0 : 1;
        }
    }
    return coverage;
}

// Returns an empty string when every check holds, otherwise the start-up problem or one line for
// each row that failed.
std::string CheckSpriteMeshes(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    // The scene is started only on a player that came up, and the sprites are looked up after
    // that, since they are reached through the scene's objects.
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    const Sprite* tight = SpriteMeshSpriteOf("/Tight");
    const Sprite* quad = SpriteMeshSpriteOf("/Quad");
    if (tight == nullptr || quad == nullptr)
        return "a sprite renderer has no sprite";
    const SpriteMeshCoverage traced = MeasureSpriteMesh(*tight);
    const SpriteMeshCoverage whole = MeasureSpriteMesh(*quad);
    // The art is 64 by 64 pixels, so both sprites have a rectangle of 4096 square pixels.
    const float rectangle = 64.0f * 64.0f;
    // All rows are worked out before any is judged, so one run reports every failure together. The
    // read text is built for rows that hold too, but is used only for those that do not.
    const struct
    {
        const char* kind;
        bool holds;
        std::string read;
    } rows[] = {
        {"the quad: 4 vertices, 6 indices, the whole rectangle",
         whole.vertices == 4 && whole.indices == 6 && std::fabs(whole.area - rectangle) < 0.01f,
         std::to_string(whole.vertices) + " " + std::to_string(whole.indices) + " " + std::to_string(whole.area)},
        {"the quad covers every visible texel", whole.visibleTexels > 0 && whole.uncoveredVisibleTexels == 0,
         std::to_string(whole.uncoveredVisibleTexels) + " of " + std::to_string(whole.visibleTexels) + " left out"},
        {"the tight mesh is marked tight", (tight->GetRenderData().settingsRaw & SpriteRenderData::kTightMeshBit) != 0,
         "not marked"},
        {"the tight mesh covers every visible texel", traced.uncoveredVisibleTexels == 0,
         std::to_string(traced.uncoveredVisibleTexels) + " of " + std::to_string(traced.visibleTexels) + " left out"},
        // The disc is 77% of its square; the traced outline stands a pixel off it.
        {"the tight mesh leaves the corners out", traced.area < 0.88f * rectangle && traced.area > 0.7f * rectangle,
         std::to_string(traced.area) + " of " + std::to_string(rectangle) + " square pixels"},
        {"the tight sprite keeps the whole rectangle", tight->GetRect().width == 64 && tight->GetRect().height == 64,
         std::to_string(tight->GetRect().width) + " x " + std::to_string(tight->GetRect().height)},
    };
    std::string failures;
    for (const auto& row : rows)
    {
        if (!row.holds)
            failures += std::string(row.kind) + ": read " + row.read + "\n";
    }
    return failures;
}

// GoogleTest runs suites whose names end in DeathTest before the others, so renaming the suite
// would change its place in the order.
TEST(SpriteMeshDescriptionDeathTest, ATightSpriteCoversItsVisibleTexelsAndLeavesItsMarginsOut)
{
    TemporaryFolder folder;
    // The description names the image by its bare file name, so the art has to be in the folder
    // before the build.
    kestrum::test::WriteWholeFile(folder.Path() + "/disc.svg", kDiscArt);
    const Built built = BuildDescription(folder, kDiscSprites);
    // Stops here on a failed build, as the check below needs the data folder it makes.
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    kestrum::test::ExpectHoldsInChildProcess(CheckSpriteMeshes, built.dataFolder, "the sprite meshes hold");
}

TEST(SpriteMeshDescriptionTest, AnUnknownMeshTypeIsRefusedWithItsPath)
{
    // Each value is JSON text with its own quotes: an unknown word, a number, and a known word in
    // the wrong case, which shows that the match is case-sensitive.
    const char* const values[] = {R"("round")", "1", R"("Tight")"};
    for (const char* value : values)
    {
        SCOPED_TRACE(value);
        // A fresh folder for each value, so that neither a data folder nor a fault of an earlier
        // round can affect the checks.
        TemporaryFolder folder;
        kestrum::test::WriteWholeFile(folder.Path() + "/disc.svg", kDiscArt);
        // The value is spliced in unquoted, giving for example "meshType": "round"}}}, where the
        // braces close the sprite, the assets and the whole description.
        const Built built = BuildDescription(folder, std::string(R"({"scenes": ["a"], "objects": [], "assets": {
                "T": {"class": "Texture2D", "image": "disc.svg"},
                "S": {"class": "Sprite", "texture": {"asset": "T"}, "meshType": )") +
                                                         value + "}}}");
        EXPECT_EQ(built.run.exitStatus, 1);
        EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json"),
                  folder.Path() + "/scene.json: assets.S.meshType: must be \"fullRect\" or \"tight\"\n");
        // A refused description must leave no data folder behind.
        EXPECT_FALSE(Exists(built.dataFolder));
    }
}
}
