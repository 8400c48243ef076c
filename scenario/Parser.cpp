/*
 * Turns scenario text into a list of steps, each holding an action that is ready to run but not
 * yet run. readScript() loads the file and hands its text to parseScript(), which matches each
 * line to a command, lets that command's parser read the arguments and stores the action it
 * returns. The first refused line ends the work and no script is returned. Commands have to be in
 * the table before this is called, since lines are matched against it as they are read.
 */
#include "scenario/Parser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace scenario {

namespace {

// Counts spaces, so "expect field" gives 2; it relies on single spaces between the words of a
// name.
std::size_t wordCount(std::string_view name) {
    return static_cast<std::size_t>(std::count(name.begin(), name.end(), ' ')) + 1;
}

std::string unknownCommand(detail::WordCursor& cursor) {
    std::string first = cursor.peekPlain(1);
    std::string known;
    // Gathers the commands that share the first word. The space check keeps "ad" from matching
    // "ads fill", and the size check keeps that index inside the name.
    for (auto& c : scenarioCommands())
        if (c.name.size() > first.size() && c.name.compare(0, first.size(), first) == 0 &&
            c.name[first.size()] == ' ')
            known += (known.empty() ? "" : ", ") + c.name;
    std::string given = cursor.peekPlain(2);
    if (!known.empty())
        return "unknown command '" + (given.empty() ? first : given) + "' (known: " + known + ")";
    return "unknown command '" + first + "'";
}

} // namespace

std::optional<Script> parseScript(std::string_view text, const std::filesystem::path& file,
                                  std::string& error) {
    Script script;
    script.file = file;
    // Bounds the search below: no line needs more words joined than the longest registered name
    // has.
    std::size_t longest = 1;
    for (auto& c : scenarioCommands())
        longest = std::max(longest, wordCount(c.name));

    int number = 0;
    std::size_t pos = 0;
    // Using <= lets an empty text or a final newline give one last blank line, which is skipped.
    // Setting pos to end + 1 then takes it past the size and ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        std::string_view line = detail::stripComment(raw);
        detail::WordCursor cursor(line);
        if (cursor.atEnd()) continue;
        auto refuse = [&](const std::string& message) {
            error = file.string() + ":" + std::to_string(number) + ": " + message;
            return std::nullopt;
        };

        const CommandInfo* command = nullptr;
        std::size_t nameWords = 0;
        // Tries the longest name first, so "ads fill" is found before a plain "ads" could claim
        // the line. The loop stops on a match, leaving nameWords at the length that matched.
        for (std::size_t k = longest; k >= 1 && !command; --k) {
            std::string name = cursor.peekPlain(k);
            if (name.empty()) continue;
            command = findScenarioCommand(name);
            nameWords = k;
        }
        if (!command) return refuse(unknownCommand(cursor));
        detail::WordCursor::Word skipped;
        std::string ignored;
        // Steps over the name, so the reader's first word is the first argument.
        for (std::size_t k = 0; k < nameWords; ++k)
            cursor.next(skipped, ignored);

        // The reader refers to this iteration's cursor, so an action must copy the values it needs
        // and not keep the reader.
        ArgReader reader(command->name, command->usage, cursor, script.needs);
        Action action;
        try {
            action = command->parser(reader);
            if (reader.more()) {
                detail::WordCursor::Word extra;
                std::string bad;
                cursor.next(extra, bad);
                reader.fail("unexpected '" + extra.text + "' after the arguments");
            }
        } catch (const ArgError& e) {
            // ArgError does not derive from std::exception, so it needs its own handler; its
            // message already starts with the command's name.
            return refuse(e.message);
        } catch (const std::exception& e) {
            return refuse(command->name + ": " + e.what());
        }
        // Calling an empty std::function throws, so it is refused here and not in the middle of a
        // run.
        if (!action) return refuse(command->name + ": the command made no action");
        // The line is a view into the caller's text, which may be gone when the step runs, so it
        // is copied.
        script.steps.push_back({number, std::string(line), std::move(action)});
    }
    // A file that runs nothing would pass without checking anything.
    if (script.steps.empty()) {
        error = file.string() + ": no command in the file (only blank lines and comments)";
        return std::nullopt;
    }
    return script;
}

std::optional<Script> readScript(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        error = file.string() + ": cannot read the scenario file: no such file";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        error = file.string() + ": cannot read the scenario file: it is a folder";
        return std::nullopt;
    }
    // Opening a stream need not set errno, so an old value is cleared to keep it out of the
    // message.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the scenario file" +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return std::nullopt;
    }
    std::stringstream buffer;
    // An empty file leaves the buffer empty, and parseScript() then refuses it for having no
    // command.
    buffer << in.rdbuf();
    return parseScript(buffer.str(), file, error);
}

} // namespace scenario
