/*
 * Turns a model name into a generation number, and that number into a screen density. The model is
 * matched against prefixes in a fixed order and the first match returns, with a family-wide number
 * as the last resort. The Shell functions apply this to the running device and keep the result, so
 * the density and stylus answers both rest on the one cached generation.
 */
#include "Classes/Kestrum/DeviceGeneration.h"

#include "Classes/Kestrum/DeviceFacts.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The decimal number that follows the prefix, 0 when none.
int32_t NumberAfter(const char* model, const char* prefix)
{
    // The caller must have matched the prefix first, because this skips its length without looking
    // at the text.
    const char* digits = model + std::strlen(prefix);
    int32_t number = 0;
    // The bound is tested before each digit is added, so the largest result is 99999 * 10 + 9 =
    // 999999 and a long run of digits cannot overflow int32_t.
    while (*digits >= '0' && *digits <= '9' && number < 100000)
        number = number * 10 + (*digits++ - '0');
    return number;
}

// Gives a model of a known family but an unlisted number a family-wide generation: "iPad6,11" ends
// as 10002. These numbers also appear in the density lists, so such a device still gets a usable
// density.
int32_t FamilyFallback(const char* model)
{
    if (StartsWith(model, "iPhone"))
        return 10001;
    if (StartsWith(model, "iPad"))
        return 10002;
    if (StartsWith(model, "iPod"))
        return 10003;
    return 0;
}

struct PrefixGeneration
{
    const char* prefix;
    int32_t generation;
};

// Rows decided by a prefix alone, in table order after the numbered families.
constexpr PrefixGeneration kPhonePrefixes[] = {
    {"iPhone6,", 18},  {"iPhone7,2", 21}, {"iPhone7,1", 22}, {"iPhone8,1", 25}, {"iPhone8,2", 26},
    {"iPhone8,4", 29}, {"iPhone9,1", 31}, {"iPhone9,3", 31}, {"iPhone9,2", 32}, {"iPhone9,4", 32},
};
}

int32_t DeviceGenerationFromModel(const char* model)
{
    if (model == nullptr)
        return 0;
    if (std::strcmp(model, "iPhone2,1") == 0)
        return 3;
    if (StartsWith(model, "iPhone3,"))
        return 8;
    if (StartsWith(model, "iPhone4,"))
        return 11;
    // The part after the comma splits the family: "iPhone5,2" gives 13 and "iPhone5,4" gives 17.
    if (StartsWith(model, "iPhone5,"))
        return NumberAfter(model, "iPhone5,") > 2 ? 17 : 13;
    for (const PrefixGeneration& row : kPhonePrefixes)
    {
        if (StartsWith(model, row.prefix))
            return row.generation;
    }
    if (std::strcmp(model, "iPod4,1") == 0)
        return 9;
    if (StartsWith(model, "iPod5,"))
        return 14;
    if (StartsWith(model, "iPad2,"))
        return NumberAfter(model, "iPad2,") > 4 ? 15 : 10;
    if (StartsWith(model, "iPad3,"))
        return NumberAfter(model, "iPad3,") > 3 ? 16 : 12;
    if (StartsWith(model, "iPad4,"))
    {
        const int32_t number = NumberAfter(model, "iPad4,");
        // Tested from the top down: "iPad4,7" gives 23, "iPad4,6" gives 20 and "iPad4,3" gives 19.
        return number >= 7 ? 23 : number >= 4 ? 20 : 19;
    }
    if (StartsWith(model, "iPad5,"))
    {
        const int32_t number = NumberAfter(model, "iPad5,");
        if (number == 1 || number == 2)
            return 28;
        if (number >= 3)
            return 24;
        // Reached when the number is 0, that is when no digits follow the comma.
        return FamilyFallback(model);
    }
    if (StartsWith(model, "iPad6,"))
    {
        const int32_t number = NumberAfter(model, "iPad6,");
        if (number == 7 || number == 8)
            return 27;
        if (number == 3 || number == 4)
            return 30;
        return FamilyFallback(model);
    }
    return FamilyFallback(model);
}

// A generation added to the model table also needs an entry in one of these lists, or its density
// comes out as 0.
float DeviceDPIFromGeneration(int32_t generation)
{
    static constexpr int32_t k163[] = {3, 15};
    static constexpr int32_t k132[] = {10};
    static constexpr int32_t k264[] = {12, 16, 19, 24, 27, 30, 10002};
    static constexpr int32_t k401[] = {22, 26, 32};
    static constexpr int32_t k326[] = {8, 9, 11, 13, 14, 17, 18, 20, 21, 23, 25, 28, 29, 31, 10001, 10003};
    const auto contains = [generation](const auto& list) {
        return std::find(std::begin(list), std::end(list), generation) != std::end(list);
    };
    if (contains(k163))
        return 163.0f;
    if (contains(k132))
        return 132.0f;
    if (contains(k264))
        return 264.0f;
    if (contains(k401))
        return 401.0f;
    if (contains(k326))
        return 326.0f;
    return 0.0f;
}

int32_t ShellDeviceGeneration()
{
    // 0 doubles as the mark for "not determined yet", so an unrecognised model is looked up again
    // on each call. Threads racing here just repeat the lookup, and relaxed ordering is enough
    // because no other data is published through this value.
    static std::atomic<int32_t> s_Generation{0};
    int32_t generation = s_Generation.load(std::memory_order_relaxed);
    if (generation == 0)
    {
        generation = DeviceGenerationFromModel(ShellDeviceModel());
        s_Generation.store(generation, std::memory_order_relaxed);
    }
    return generation;
}

bool ShellIsStylusDevice()
{
    const int32_t generation = ShellDeviceGeneration();
    return generation == 27 || generation == 30;
}

float ShellDeviceDPI()
{
    static std::once_flag s_Once;
    static float s_DPI = -1.0f;
    // Whatever the first call yields is kept for good, even a density of 0.
    std::call_once(s_Once, [] { s_DPI = DeviceDPIFromGeneration(ShellDeviceGeneration()); });
    return s_DPI;
}
