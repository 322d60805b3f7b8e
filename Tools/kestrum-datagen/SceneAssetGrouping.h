#pragma once

#include <string>
#include <vector>

class DataFolderWriter;

// A scene's load reads the whole of its shared asset file, so an asset the builder placed in the
// first scene's shared file would load at start-up whether or not the first scene uses it. Each
// object placed there moves to the shared file of the first scene, in build order, whose objects
// reach it through references (directly or through other assets); one that no scene reaches moves
// to the file of what loads on demand, where only the references to it load it. The scene files
// and their shared files are given in build order.
void GroupSharedAssetsByScene(DataFolderWriter& writer, const std::vector<std::string>& sceneFiles,
                              const std::vector<std::string>& sharedFiles, const std::string& onDemandFile);
