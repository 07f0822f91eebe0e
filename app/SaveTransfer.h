#pragma once
// Carrying progress to another computer: the options' "Export save" / "Import save"
// and the command line's --export-save / --import-save, over Info::SaveFile.
//
// Files go to one fixed folder, <documents>/Zindorra, where <documents> is
// $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line of the user-dirs file, else
// ~/Documents. A fixed folder rather than the desktop portal's file dialog: it works
// the same on every desktop, with or without a portal service, in the window and on
// the command line, and a player copies the file with whatever they like. "Import
// save" in the game lists the .zsave files at the top of that folder, newest first, to choose from.
//
// Importing first keeps today's progress as a file in <folder>/before-import (and in
// the store's backup ring); when that cannot be written nothing is replaced.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "profile/SaveFile.h"
#include "profile/TimeText.h"

namespace app {

using EnvLookup = std::function<const char*(const char*)>;

// The folder save files go to and come from (not made yet).
std::string SaveFolder(const EnvLookup& getenv);
std::string SaveFolder();  // from the process's environment
// The folder for showing: the home folder written as "~".
std::string ShortPath(const std::string& path);

// Today's progress as a save file: the world's record and the carried preferences.
Info::SaveFile CurrentSaveFile(engine::World& world);

// Writes the text through a temporary file in the same folder, then renames it: a
// file is there whole or not at all. Makes the folder. False with the reason.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

// A save file read from disk: the reading's result, or why the file could not be
// read at all (missing, not a plain file, no permission) in ioError.
struct LoadedSaveFile {
    std::string ioError;
    Info::SaveFile::ReadResult read;
    bool ok() const { return ioError.empty() && read.file.has_value(); }
};
LoadedSaveFile LoadSaveFile(const std::string& path);

// The "*.zsave" plain files at the top of `folder`, newest first (by the time each was
// last written; the same moment: the later name), each read as LoadSaveFile reads it.
// At most `most` of them: only those are read, the older ones are only counted (into
// *notListed when given).
struct FoundSaveFile {
    std::string path, name;
    LoadedSaveFile loaded;
};
std::vector<FoundSaveFile> ListSaveFiles(const std::string& folder, size_t most, size_t* notListed = nullptr);

// "Zindorra-2027-01-04-162000.zsave" for a moment (UTC).
std::string SaveFileName(Info::DateTime utc, const std::string& prefix = "Zindorra");

// Exports today's progress into `path`. False with the reason.
bool ExportSave(engine::World& world, const std::string& path, std::string& error);

// Replaces today's progress with `file`: first keeps it as a file in
// `backupFolder` (its path in *backupPath) and in the backup ring, then copies the
// record and the preferences and marks the record changed (the caller's frame, or
// the caller's world.Commit(), writes it). False, changing nothing, when the backup
// cannot be written.
bool ImportSave(engine::World& world, const Info::SaveFile& file, const std::string& backupFolder,
                std::string& backupPath, std::string& error);

// "quest 12, 40,000 coins, 1,200 rubies"
std::string DescribeProgress(const Info::Chef_Save_Item& record);
// One line for the command line: "quest 12, 40,000 coins, 1,200 rubies, written 2027-01-04 16:20 UTC".
std::string DescribeSaveFile(const Info::SaveFile& file);
// "2027-01-04 16:20" from a time text.
std::string ShownTime(const std::string& timeText);

}  // namespace app
