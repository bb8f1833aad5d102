// Small helpers for the core and localisation tests: a temporary folder and a capture of error lines.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace coretest {

// A fresh folder under the system temp folder, removed with everything in it afterwards.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("purr-core-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Collects the error lines logged while it lives, and keeps them off the test output.
class ErrorLines {
  public:
    ErrorLines() {
        eng::Log::SetStderr(false);
        id_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
            if (level == eng::LogLevel::Error) lines.push_back(line);
        });
    }
    ~ErrorLines() {
        eng::Log::RemoveSink(id_);
        eng::Log::SetStderr(true);
    }
    bool Contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    int id_ = 0;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

}  // namespace coretest
