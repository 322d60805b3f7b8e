#pragma once

#include <string>

// The data folder being written, staged so that a failed build leaves nothing half-written: the
// files go to a staging folder beside it, and only Commit moves them into place (the whole folder
// when the data folder is new, each file over its old one when it exists). The bundle's
// information file is staged too and moves to the data folder's parent. A staging folder not
// committed is removed with what it holds.
class StagedOutput
{
public:
    explicit StagedOutput(std::string dataFolder);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Creates the data folder's missing parents and the staging folder. False, with the folder
    // and the system's reason in error, when one cannot be made or the data folder's path is taken
    // by something that is not a folder.
    bool Begin(std::string& error);
    const std::string& StagingFolder() const { return m_Staging; }
    std::string StagedBundleInfoPath() const;
    // Moves the staged files into place; false, with the reason, when a move fails.
    bool Commit(std::string& error);

private:
    std::string m_DataFolder;
    std::string m_Staging;
};

// Creates the folder and every missing parent ("mkdir -p"); false, with the folder that could not
// be made and the system's reason in error.
bool CreateFolderWithParents(const std::string& folder, std::string& error);
