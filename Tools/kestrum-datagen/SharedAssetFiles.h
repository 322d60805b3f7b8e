#pragma once

#include <functional>
#include <string>

// Reads the text of the file at a path; false when it cannot be read (the reader says why).
using ReadSharedFile = std::function<bool(const std::string& path, std::string& text)>;

// A description's "assetFiles" lists files of assets shared by several descriptions (the game's
// sprites and atlases): each is {"assets": {PATH: ASSET, ...}}, and its assets join the
// description's own (which stays where it describes the same path), their file names ("image",
// "wav", "file", "program") taken from beside the shared file. Reads each listed path (from the
// description's folder) with read, and writes the description back into json without the list.
// False, with the reason in error, for a list that is no list of texts, or a file that cannot be
// read or is no such object.
bool JoinSharedAssetFiles(std::string& json, const ReadSharedFile& read, std::string& error);
