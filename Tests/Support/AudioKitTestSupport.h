#pragma once

#include "Platform/FMOD/AudioKit.h"
#include "Platform/FMOD/AudioKitTest.h"
#include "Tests/Support/TemporaryFolder.h"

#include <string>
#include <vector>

namespace kestrum::test
{
// Interleaved frames of a sine wave.
std::vector<float> SineFrames(int channels, int rate, int frames, float frequency, float amplitude);

// Writes frames with libsndfile in the given format (SF_FORMAT_* major | subtype); false on failure.
bool WriteSoundFile(const std::string& path, int format, int channels, int rate, const std::vector<float>& frames);

// A started kit on the manual clock and a capture driver, released when the test ends.
class AudioKitFixture
{
public:
    explicit AudioKitFixture(unsigned int dspBufferLength = 256, int rate = 48000);
    ~AudioKitFixture();

    akit::System* System() const { return m_System; }
    const std::string& Folder() const { return m_Folder.Path(); }
    std::string PathOf(const std::string& name) const { return m_Folder.Path() + "/" + name; }
    // Advances the mixer and returns what the capture driver received meanwhile.
    std::vector<float> Advance(unsigned int frames);

private:
    TemporaryFolder m_Folder;
    akit::System* m_System = nullptr;
};
}
