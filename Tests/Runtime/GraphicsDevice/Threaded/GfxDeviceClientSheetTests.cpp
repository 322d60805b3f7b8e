/*
 * Checks that a property sheet sent through the command stream, or copied with the sheet
 * functions, gives a device the value it was set to. The client has no worker, so the test finds
 * the flattened sheet in the ring itself and applies it to a SheetReadingDevice.
 */
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderSheetFunctions.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/GraphicsDevice/Threaded/GfxDeviceClientTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
constexpr int32_t kSheetTestName = 301;

// Notes the float the applied values hold under the test's name.
class SheetReadingDevice : public RecordingGfxDevice
{
public:
    void ApplyShaderParameters(const GpuPropertySource& values) override
    {
        PropertySource source = kPropertySourceNotFound;
        applied.push_back(values.FindFloat(FastPropertyName(kSheetTestName), &source));
    }
    std::vector<float> applied;
};
}

TEST(GfxDeviceClientSheets, ParametersSentThroughTheStreamApplyTheSameValuesOnTheRenderSide)
{
    EnsureMemoryManagerStarted();
    std::unique_ptr<GfxDeviceClient> client = MakeClientWithoutWorker(true);
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    sheet.SetFloat(FastPropertyName(kSheetTestName), 0.75f);
    const CommandStreamBuffer& ring = client->GetCommandStream();
    const uint32_t start = ring.GetWritePosition();
    client->ApplyShaderParameters(sheet);

    // The id, the 8-aligned size, then the flattened sheet in place.
    const uint32_t sizeAt = (start + 4 + 7) & ~7u;
    // From a start of 0, sizeAt is 11 & ~7 = 8: the id fills bytes 0 to 3, the size 8 to 15, and
    // the sheet begins at 16.
    uint64_t size;
    memcpy(&size, ring.GetBuffer() + sizeAt, sizeof(size));
    ASSERT_EQ(size, GetShaderSheetFunctions().getFlattenedSize(sheet));
    SheetReadingDevice device;
    const ShaderSheetFunctions& sheets = GetShaderSheetFunctions();
    EXPECT_TRUE(sheets.applyFlattened(device, ring.GetBuffer() + sizeAt + 8, size));
    // A block that does not hold a sheet applies nothing.
    const uint8_t garbage[8] = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
    EXPECT_FALSE(sheets.applyFlattened(device, garbage, sizeof(garbage)));
    // Still one entry, so the refused block never reached the device.
    ASSERT_EQ(device.applied.size(), 1u);
    EXPECT_EQ(device.applied[0], 0.75f);

    // The call also releases the copy, so the test must not.
    sheets.applyCopyAndRelease(device, sheets.copy(sheet));
    ASSERT_EQ(device.applied.size(), 2u);
    EXPECT_EQ(device.applied[1], 0.75f);
}
