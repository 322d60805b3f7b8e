/*
 * Turns two kinds of kit number into something a host can use: a result code into a readable
 * sentence, and a speaker mode into its channel count. Both are pure lookups with no shared
 * mutable state, so they need no lock and no system object, and they may be called in any order.
 * Each has an answer for a value it does not know: a fixed sentence for results, zero for speaker
 * modes.
 */
#include "Platform/FMOD/AudioKit.h"

namespace akit
{
namespace
{
// The kit's texts for its results; a code the kit never answers reads as reserved.
const char* const kTexts[96] = {
    "No errors.",                                                              // 0
    "A call was made while the system was in a state that does not allow it.", // 1
    "The output device did not accept the buffer layout.",                     // 2
    "The output device is already in use.",                                    // 3
    "The recording device did not start.",                                     // 4
    "The sound does not support the requested channel count.",                 // 5
    "An effect unit is already connected there.",                              // 6
    "An effect unit connection is not allowed.",                               // 7
    "An effect unit of this type cannot be added here.",                       // 8
    "The effect unit was not found.",                                          // 9
    "No channel is free: every voice is in use.",                              // 10
    "The sound data are damaged.",                                             // 11
    "A channel callback failed.",                                              // 12
    "The sound needs a stream to be played.",                                  // 13
    "The output driver reported an error.",                                    // 14
    "The output driver refused the configuration.",                            // 15
    "The event system is not available.",                                      // 16
    "Reserved result code.",                                                   // 17
    "Reserved result code.",                                                   // 18
    "A file operation failed.",                                                // 19
    "The file cannot seek to that position.",                                  // 20
    "The file is still being read.",                                           // 21
    "The end of the file was reached.",                                        // 22
    "The file was not found.",                                                 // 23
    "The file cannot be opened for reading.",                                  // 24
    "The data are in a format the kit cannot decode.",                         // 25
    "The sound bank was written by an incompatible version.",                  // 26
    "A network request failed.",                                               // 27
    "The network host was not found.",                                         // 28
    "The network connection was refused.",                                     // 29
    "The network timed out.",                                                  // 30
    "The feature is not available in this build.",                             // 31
    "The object was already released.",                                        // 32
    "The handle is not valid.",                                                // 33
    "A built-in limit was exceeded.",                                          // 34
    "The system is not initialised.",                                          // 35
    "The system is already initialised.",                                      // 36
    "A parameter is out of range or missing.",                                 // 37
    "The sound was not prepared for this operation.",                          // 38
    "The position is beyond the end of the sound.",                            // 39
    "The memory pool is exhausted.",                                           // 40
    "A loop point is invalid.",                                                // 41
    "A memory block is not valid for this system.",                            // 42
    "Not enough memory.",                                                      // 43
    "The memory cannot be used from the host's pool.",                         // 44
    "A configuration value is missing.",                                       // 45
    "The operation needs a 3D sound.",                                         // 46
    "The operation needs a software sound.",                                   // 47
    "The network stream format is unknown.",                                   // 48
    "The network stream was interrupted.",                                     // 49
    "The operation is not supported by the output.",                           // 50
    "The output could not allocate its buffers.",                              // 51
    "The output could not create its device.",                                 // 52
    "The output format is not supported.",                                     // 53
    "The data are not ready yet; try again later.",                            // 54
    "Reserved result code.",                                                   // 55
    "Reserved result code.",                                                   // 56
    "Reserved result code.",                                                   // 57
    "The output driver was lost.",                                             // 58
    "The output driver call failed.",                                          // 59
    "The output device could not be initialised.",                             // 60
    "The output device has no free voices.",                                   // 61
    "The output device does not support this format.",                         // 62
    "The plug-in could not be found.",                                         // 63
    "The plug-in reported an error.",                                          // 64
    "The plug-in's resources are missing.",                                    // 65
    "The plug-in was built for another version.",                              // 66
    "The recording device is busy.",                                           // 67
    "The reverb instance is not available.",                                   // 68
    "The reverb properties are out of range.",                                 // 69
    "The object is not in a state to be released.",                            // 70
    "The sub-sound index is out of range.",                                    // 71
    "The sub-sound is already in use.",                                        // 72
    "The sub-sound cannot be played on its own.",                              // 73
    "The tag was not found.",                                                  // 74
    "Too many channels for the sound's format.",                               // 75
    "Too many sample slots in use.",                                           // 76
    "The operation is not implemented.",                                       // 77
    "The system has not been created.",                                        // 78
    "A component of the system failed to start.",                              // 79
    "The operation is not supported by this object.",                          // 80
    "The version of the data does not match.",                                 // 81
    "The event could not be found.",                                           // 82
    "Reserved result code.",                                                   // 83
    "Reserved result code.",                                                   // 84
    "Reserved result code.",                                                   // 85
    "Reserved result code.",                                                   // 86
    "Reserved result code.",                                                   // 87
    "Reserved result code.",                                                   // 88
    "Reserved result code.",                                                   // 89
    "Reserved result code.",                                                   // 90
    "Reserved result code.",                                                   // 91
    "Reserved result code.",                                                   // 92
    "Reserved result code.",                                                   // 93
    "Reserved result code.",                                                   // 94
    "Reserved result code.",                                                   // 95
};
}

// The text is found by position: the code itself is the index into kTexts, so the order of the
// table is part of its meaning. A text inserted in the middle would shift the meaning of each code
// after it; a new one has to replace the entry at its own number. The answer points to a string
// literal, which lives as long as the program, so the caller may keep the pointer but must not
// free or write to it. Null is not used to signal an unknown code.
const char* ErrorText(Result result)
{
    // The bound comes from the table itself, so it follows a change of the array's size. With 96
    // entries the last accepted code is 95, which reads as reserved, while 96 and -1 both give the
    // unknown text. The negative test is needed as well, because a negative index would read in
    // front of the table. If the declared size is raised without adding texts, the new entries are
    // null pointers that pass this check, so both have to change together.
    if (result < 0 || result >= static_cast<Result>(sizeof(kTexts) / sizeof(kTexts[0])))
        return "Unknown error.";
    // A reserved code arrives here like any other and gets its own sentence. The two fallbacks
    // therefore tell different things: "Reserved result code." means the number lies inside the
    // table, "Unknown error." that it lies outside.
    return kTexts[result];
}

// Answers how many interleaved channels one frame holds in the given mode. The mode's number is
// not its channel count, so it has to be translated here before it is used to size a buffer or to
// step through frames. For instance, 256 frames in quad take 256 * 4 = 1024 samples.
int SpeakerModeChannels(int speakerMode)
{
    switch (speakerMode)
    {
    case kSpeakerModeOneChannel: return 1;
    case kSpeakerModeStereo:
    // Matrix surround shares the stereo answer: it is carried in two channels, so buffers for both
    // modes have the same size.
    case kSpeakerModeMatrixSurround: return 2;
    case kSpeakerModeQuad: return 4;
    // Plain surround has five channels and no separate low-frequency one, which is what sets it
    // apart from 5.1 below.
    case kSpeakerModeSurround: return 5;
    // The digit after the point counts as a full channel in the buffer: 5 + 1 gives 6 here, and 7
    // + 1 gives 8 for the next mode. That 8 is the largest answer and equals kMaxChannels, the
    // most a decoder accepts.
    case kSpeakerMode5Point1: return 6;
    case kSpeakerMode7Point1: return 8;
    // Zero stands for a mode without a known channel count. A caller has to test for it before
    // dividing by the answer or sizing a buffer with it. A mode added to the kit falls in here
    // until it gets a case of its own.
    default: return 0;
    }
}
}
