// Mesa's software rasteriser (llvmpipe) draws with one thread per core, named "llvmpipe-0",
// "llvmpipe-1" and so on. The kernel wakes them where the game's thread last ran and at times
// leaves two of them taking turns on one core for tens of milliseconds while another core
// stands idle: on two cores, a fifth of the frame went so (seen with the scheduler's own
// trace). Holding each to a core of its own, of the cores the game may use, stops that.
#pragma once

namespace frontend {

/// Holds each of the software rasteriser's threads of this process to a core of its own, in
/// turn over the cores the process may run on. Does nothing where there are no such threads
/// (another driver), only one core, or no way to read the process's threads (not Linux).
/// Returns how many threads it held.
int spreadRasteriserThreads();

} // namespace frontend
