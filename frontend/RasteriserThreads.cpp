/*
 * Reads the names of the process's own threads from /proc, picks out those made of the
 * rasteriser's prefix and a number, and binds each to one core that the number selects from the
 * process's affinity mask.
 */
#include "frontend/RasteriserThreads.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace frontend {

int spreadRasteriserThreads() {
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cores.push_back(c);
    if (cores.size() < 2) return 0;
    const std::string prefix = "llvmpipe-";
    int held = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread that ended since the listing has no name to read and is passed over.
        if (!std::getline(comm, name) || name.rfind(prefix, 0) != 0) continue;
        const std::string number = name.substr(prefix.size());
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
        // The driver numbers its threads from 0; thread k goes to the k-th core allowed.
        cpu_set_t one;
        CPU_ZERO(&one);
        // With cores 2 and 5 allowed, thread 3 takes index 3 % 2 = 1, so core 5; more threads than
        // cores wrap round and share.
        CPU_SET(cores[static_cast<std::size_t>(std::stoul(number)) % cores.size()], &one);
        const pid_t tid = static_cast<pid_t>(std::stol(task.path().filename().string()));
        if (sched_setaffinity(tid, sizeof one, &one) == 0) ++held;
    }
    return held;
#else
    return 0;
#endif
}

} // namespace frontend
