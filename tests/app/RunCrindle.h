// Starting the built crindle executable from a test, with its output caught in files.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test {

namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::string out, err;
};

inline std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Removes the scratch folders a test made once it has ended without failing; a failed test's
/// are kept, to be looked at. (Their names carry the process id, so that builds testing at once
/// do not share them: left behind, every run would add its own.)
class ScratchSweeper : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& info) override {
        std::error_code ignored;
        if (!info.result()->Failed())
            for (const fs::path& f : folders)
                fs::remove_all(f, ignored);
        folders.clear();
    }
    std::vector<fs::path> folders;
};

/// The sweeper, handed to the test run the first time a scratch folder is made (it owns it).
inline ScratchSweeper& scratchSweeper() {
    static ScratchSweeper* sweeper = [] {
        auto* s = new ScratchSweeper;
        ::testing::UnitTest::GetInstance()->listeners().Append(s);
        return s;
    }();
    return *sweeper;
}

/// A folder of its own for each test, gone again unless the test fails.
inline fs::path scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name(); // a parameterised test's is "Name/Case"
    std::replace(name.begin(), name.end(), '/', '-');
    fs::path folder =
        fs::temp_directory_path() / ("crindle-cli-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    scratchSweeper().folders.push_back(folder);
    return folder;
}

/// Runs `exe` (the built crindle unless given) with `args`; output lands in `folder`.
inline Result run(const std::string& exe, const std::vector<std::string>& args,
                  const fs::path& folder) {
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    fs::path out = folder / "stdout.txt", err = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Result r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

inline Result crindle(const std::vector<std::string>& args, const fs::path& folder) {
    return run(CRINDLE_EXE, args, folder);
}

/// The executable running its demo scene instead of the project.
inline Result demo(std::vector<std::string> args, const fs::path& folder) {
    args.insert(args.begin(), "--demo");
    return run(CRINDLE_EXE, args, folder);
}

/// Sets environment variables for one scope and puts them back after.
class ScopedEnv {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace test
