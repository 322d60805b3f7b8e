#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/Object.h"

#include <cstdint>

namespace KestrumEngine
{
// A sound asset. A clip whose samples script code makes is read and sought through its two
// callbacks, which the audio subsystem reaches through the two entry points below.
class AudioClip : public Object
{
    CORVANE_CLASS(AudioClip, Object)
    // Fills the array with the next sample values.
    class PCMReaderCallback;
    // Takes the new position, in samples.
    class PCMSetPositionCallback;

    PCMReaderCallback* m_PCMReaderCallback = nullptr;
    PCMSetPositionCallback* m_PCMSetPositionCallback = nullptr;

    // Seconds.
    float get_length();

    // Each reads its callback once and invokes what it read; nothing without one. What the callback
    // raises passes to the caller.
    void InvokePCMReaderCallback_Internal(corvane::Array<float>* data);
    void InvokePCMSetPositionCallback_Internal(int32_t position);
};

class AudioClip::PCMReaderCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(PCMReaderCallback, System::MulticastDelegate)
    void Invoke(corvane::Array<float>* data);
};

class AudioClip::PCMSetPositionCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(PCMSetPositionCallback, System::MulticastDelegate)
    void Invoke(int32_t position);
};
}
