#pragma once

#include <rapidjson/document.h>

#include <string>

class AudioClip;
class DataFolderWriter;
class DescriptionFaults;

// An audio clip of a WAV file: {"class": "AudioClip", "wav": "Sounds/Coin.wav"} (from the
// description's folder), of integer PCM or float samples. The clip takes its channels, frequency,
// bits and length from the file's header, and is decompressed on load; the file itself is its data
// (the player's audio kit decodes it), kept in bytes until the clip is placed. False after
// recording the fault.
bool FillDescribedAudioClip(AudioClip& clip, const rapidjson::Value& entry, const std::string& folder,
                            std::string& bytes, DescriptionFaults& faults, const std::string& path);
// Puts the clip's data in the resource file beside the serialized file that holds the clip (in
// the same archive for a bundle's clip).
void PlaceAudioClipData(AudioClip& clip, DataFolderWriter& writer, const char* fileName, const std::string& bytes);
