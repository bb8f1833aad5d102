// Helpers shared by the game-manager and interface tests: writing a save before launch, reading the
// save back.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "game/core/GameManager.h"
#include "game/core/MyInfo.h"
#include "game/core/SaveFile.h"
#include "harness/Harness.h"

namespace purr {

inline void WriteRecord(const std::filesystem::path& dir, const MyInfo& info) {
    SaveFile::Save(info, dir / SaveFile::kFileName);
}

// Reads a file as it is on disk this instant.
inline std::string ReadBytesNow(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads a file; the running game's background saves are waited for first.
inline std::string ReadBytes(const std::filesystem::path& file) {
    if (GameManager::Instance) GameManager::Instance->WaitForSave();
    return ReadBytesNow(file);
}

inline std::optional<MyInfo> ReadRecord(const std::filesystem::path& dir) {
    return SaveFile::Decode(ReadBytes(dir / SaveFile::kFileName));
}

// The record as the disk holds it this instant, without waiting for the background writer: what a
// process killed right now would leave.
inline std::optional<MyInfo> ReadRecordOnDiskNow(const std::filesystem::path& dir) {
    return SaveFile::Decode(ReadBytesNow(dir / SaveFile::kFileName));
}

// Harness options that write `info` as the save before the launch.
inline HarnessOptions WithRecord(const MyInfo& info) {
    HarnessOptions o;
    o.prepare = [info](const std::filesystem::path& dir) { WriteRecord(dir, info); };
    return o;
}

// A record past the first three stages, written by this version, so no start-up rule touches it.
inline MyInfo SettledRecord() {
    MyInfo info;
    info.Version = kAppVersion;
    info.stage = 12;
    info.cash = 1234;
    info.selectCats = {0, 4, 8, 12};  // the kinds the first stages deploy, each with its copy
    for (int kind : info.selectCats) info.cardDatas[static_cast<size_t>(kind)].curCnt = 1;
    return info;
}

}  // namespace purr
