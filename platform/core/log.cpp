/*
 * Passes each message through Write to the registered sinks, all kept in one process-wide state.
 * LogCapture is itself such a sink: it registers in its constructor and removes itself by id in
 * its destructor, so stderr gets no messages while one is alive.
 */
#include "platform/core/log.hpp"

#include "platform/core/statics.hpp"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  bool enabled = true;
  int next_id = 1;
  std::vector<SinkEntry> sinks;
};

// Built on the first call, so static initialisers in other files can reach it whatever order they
// run in.
LogState& State() {
  static LogState state;
  return state;
}

// A test that switches the log off must not silence the next one.
const StaticReset reset_switch([] { State().enabled = true; });

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  // Checked ahead of the sinks, so a LogCapture records nothing while the log is off.
  if (!state.enabled) return;
  if (state.sinks.empty()) {
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
    return;
  }
  // Index loop: a sink may add another sink while it runs.
  for (std::size_t i = 0; i < state.sinks.size(); ++i) state.sinks[i].sink(level, message);
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }

int Log::AddSink(Sink sink) {
  LogState& state = State();
  // Ids count up and are not handed out again after a removal, so RemoveSink with an old id
  // matches nothing.
  const int id = state.next_id++;
  state.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

// The sink holds `this`, so the object must stay at one address and leave the list before it dies.
// entries_ is declared ahead of sink_id_, so it already exists when the sink is registered.
LogCapture::LogCapture()
    : sink_id_(Log::AddSink([this](LogLevel level, std::string_view text) {
        entries_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() { Log::RemoveSink(sink_id_); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const Entry& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  for (const Entry& e : entries_)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}

// An empty `text` is found in every entry, so it counts all entries at `level`.
int LogCapture::Count(LogLevel level, std::string_view text) const {
  int n = 0;
  for (const Entry& e : entries_)
    if (e.level == level && e.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace platform
