// The scenario runner's command table. A command is a name of one or more words ("frames",
// "expect field", "ads fill"), a usage line, and a parser: when a file is checked, the parser
// reads the line's arguments and returns the action that runs later, so a bad line is refused
// before anything runs. Each subsystem adds its commands from its own
// register<Area>ScenarioCommands() function, which the app calls at start-up:
//
//     void registerAdsScenarioCommands() {
//         scenario::addScenarioCommand("ads latency", "ads latency <seconds>",
//                                      [](scenario::ArgReader& in) -> scenario::Action {
//             double seconds = in.number("<seconds>", 0, 60);
//             return [seconds](scenario::Context& ctx) {
//                 ctx.state<AdsSteering>().latency = seconds;
//                 return scenario::Outcome::pass();
//             };
//         });
//     }
//
// The runner's own commands (docs/scenarios.md) are in the table from the start.
#pragma once

#include "scenario/Context.h"
#include "scenario/detail/Words.h"

#include <climits>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

/// How a command ended. A failure's message is printed as "<file>:<line>: <message>".
class Outcome {
public:
    static Outcome pass() { return Outcome(true, {}); }
    static Outcome fail(std::string message) { return Outcome(false, std::move(message)); }
    /// The form of every failed expectation: "expected <what>, found <found>".
    static Outcome expected(std::string_view what, std::string_view found) {
        return fail("expected " + std::string(what) + ", found " + std::string(found));
    }

    bool passed() const { return passed_; }
    const std::string& message() const { return message_; }

private:
    Outcome(bool passed, std::string message) : passed_(passed), message_(std::move(message)) {}
    bool passed_;
    std::string message_;
};

using Action = std::function<Outcome(Context&)>;

/// What a file needs set up before its first line runs; parsers note it while checking.
struct ScriptNeeds {
    /// The file names its own project, so the default project is not installed.
    bool ownProject = false;
    /// The store must outlive a restart of the runtime.
    bool lastingStore = false;
};

/// A component and one of its members, written "<Component>.<member>".
struct Member {
    std::string component;
    std::string name;
};

/// The arguments of one line, read in order by a command's parser. Every reader refuses a
/// missing or malformed argument by throwing ArgError with a message naming the argument;
/// words left over after the parser returns are refused too.
class ArgReader {
public:
    using Word = detail::WordCursor::Word;

    ArgReader(const std::string& command, const std::string& usage, detail::WordCursor& cursor,
              ScriptNeeds& needs)
        : command_(command), usage_(usage), cursor_(cursor), needs_(needs) {}

    /// The next word, quoted or not. `what` names it in messages, as the usage does ("<path>").
    std::string word(std::string_view what);
    /// An object path in the loaded scenes, "Root/Child/Name".
    std::string path(std::string_view what);
    long long integer(std::string_view what, long long min = LLONG_MIN, long long max = LLONG_MAX);
    /// A finite number within [min, max].
    double number(std::string_view what, double min = -1e300, double max = 1e300);
    /// true or false.
    bool boolean(std::string_view what);
    /// One of `options`, as a plain word.
    std::string choice(std::string_view what, std::initializer_list<std::string_view> options);
    /// "<Component>.<member>".
    Member member(std::string_view what);
    /// The rest of the line, parsed as JSON.
    nlohmann::json json(std::string_view what);
    /// The next word with its quoting, for commands that interpret it themselves.
    Word next(std::string_view what);
    /// Another word follows (for optional arguments).
    bool more() { return !cursor_.atEnd(); }
    /// The next word as typed, without reading it (for keywords between arguments).
    std::string peekPlain() { return cursor_.peekPlain(1); }

    /// Refuses the line with this message (the command's name is put in front).
    [[noreturn]] void fail(std::string_view message) const;
    const std::string& command() const { return command_; }
    const std::string& usage() const { return usage_; }
    ScriptNeeds& needs() { return needs_; }

private:
    const std::string& command_;
    const std::string& usage_;
    detail::WordCursor& cursor_;
    ScriptNeeds& needs_;
};

/// Thrown by ArgReader; the file checker turns it into "<file>:<line>: <message>".
struct ArgError {
    std::string message;
};

using CommandParser = std::function<Action(ArgReader&)>;

struct CommandInfo {
    std::string name;
    std::string usage;
    CommandParser parser;
};

/// Adds a command. The name is one or more plain words; the longest registered name that starts
/// a line wins. Returns false, keeping the first, when the name is taken.
bool addScenarioCommand(std::string name, std::string usage, CommandParser parser);
/// Every command, in the order added (the runner's own first).
const std::vector<CommandInfo>& scenarioCommands();
/// The command with this exact name, or null.
const CommandInfo* findScenarioCommand(std::string_view name);

/// Runs after each runtime a scenario makes (at its start and at every `restart`), before any
/// line: subsystems install their sandboxes here and keep them in ctx.state<T>().
void addScenarioSetup(std::function<void(Context&)> setup);
const std::vector<std::function<void(Context&)>>& scenarioSetups();

} // namespace scenario
