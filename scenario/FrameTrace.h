// --trace: every log line printed to standard error starts with the frame number, game time and
// real time of the runtime being traced, "[f 12 t 0.200 r 0.200] ", and trace lines are printed.
#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace scenario {

/// Sets the log's decorator and prints trace lines from now on.
void enableFrameTrace();
/// The prefix follows `runtime`'s frames from now on (it starts at frame 0).
void traceFrames(engine::Runtime& runtime);
/// The prefix as it reads now.
std::string tracePrefix();

} // namespace scenario
