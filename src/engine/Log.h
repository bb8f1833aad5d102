// The engine's log: plain text lines at two levels, sent to stderr and to any added sinks.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Error };

// The log is process-wide (like the platform's console): any code may write a line without being
// handed a logger. Sinks are how the headless backend records lines for tests.
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(const std::string& line);
  static void Error(const std::string& line);
  static void Write(LogLevel level, const std::string& line);

  // Adds a sink; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Whether lines also go to stderr (on by default; tests may turn it off to keep output quiet).
  static void SetStderr(bool on);
};

}  // namespace eng
