/*
 * Writes a session out as text while it runs, holding back only the count of frames since the last
 * line. After open() and begin(), frame() goes before each frame and frameDone() after it, with
 * input(), screen() and answered() in between. Two things stay in memory for the end: the store as
 * it began and a snapshot taken after the first frame. finish() writes what differs from them as
 * expectations, adds the sandbox counts and closes the file.
 */
#include "frontend/Recorder.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "platform/sandbox/PersonChoice.h"
#include "platform/sandbox/SandboxServices.h"
#include "platform/sandbox/Sandboxes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace frontend {

namespace {

/// Positions closer than this count as unmoved; the replay must land within kWithin.
constexpr float kMoved = 1e-5f;
constexpr const char* kWithin = "0.001";
/// A long session is flushed to disk now and then, so a crash keeps most of it.
constexpr long kFlushEveryFrames = 300;

// Numbers go bare and texts in quotes, so 5 and "5" stay different values. Only quotes and
// backslashes are escaped; a line break passes through, and fitsALine() is the test for that.
std::string valueText(const std::variant<int, std::string>& v) {
    if (const int* n = std::get_if<int>(&v)) return std::to_string(*n);
    std::string out = "\"";
    for (char c : std::get<std::string>(v)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

/// A line holds no line break: a text with one cannot be written (and is said so).
bool fitsALine(const std::string& text) {
    return text.find_first_of("\r\n") == std::string::npos;
}

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", s);
    std::string t = buf;
    while (t.size() > 1 && t.back() == '0')
        t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t;
}

// Walks an object and its children depth first. A later object with the same path overwrites the
// earlier one in `out`, so `seen` counts the visits and snapshot() can tell such paths apart.
template <class State>
void collect(engine::GameObject& o, const std::string& parent, std::map<std::string, int>& seen,
             std::map<std::string, State>& out) {
    std::string path = parent.empty() ? o.name() : parent + "/" + o.name();
    ++seen[path];
    out[path] = {o.activeInHierarchy(), o.activeSelf(), o.transform().position(),
                 o.transform().localPosition()};
    engine::Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i)
        collect(t.child(i)->gameObject(), path, seen, out);
}

} // namespace

std::unique_ptr<Recorder> Recorder::open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<Recorder> r(new Recorder(file));
    r->out_.open(file, std::ios::out | std::ios::trunc);
    if (!r->out_) {
        error = "cannot write the recording " + file.string();
        return nullptr;
    }
    return r;
}

std::string Recorder::word(std::string_view text) {
    // An empty text would vanish from the line, and a space or # would change how it splits, so
    // these are quoted too.
    bool plain = !text.empty() && text.find_first_of(" \t\"#\\") == std::string_view::npos;
    if (plain) return std::string(text);
    return valueText(std::string(text));
}

std::string Recorder::number(float value) {
    char buf[32];
    // Six digits do for 0.1, while 16777216 needs eight to read back the same. Nine are enough for
    // any finite float, so the loop needs no other fallback.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        double back = 0;
        std::from_chars(buf, buf + std::char_traits<char>::length(buf), back);
        if (static_cast<float>(back) == value) break;
    }
    return buf;
}

std::string Recorder::point(engine::Vector2 p) {
    return number(p.x) + " " + number(p.y);
}

void Recorder::line(const std::string& text) {
    out_ << text << '\n';
}

void Recorder::begin(const Start& s) {
    line("# A session recorded in the window (crindle --record); crindle run replays it "
         "headless.");
    line("# Each frame step is the window's own, rounded to a microsecond as the window ran it.");
    line("project " + word(s.project.generic_string()));
    line("remote file " + word(s.remoteConfig.generic_string()));
    line("clock " + s.clockUtc + " " + std::to_string(s.localOffsetMinutes));
    for (const std::string& l : s.sandboxLines)
        line(l);
    line("seed " + std::to_string(s.seed));
    for (const auto& e : s.store) {
        // Kept even when the key is left out of the file below, since finish() compares the final
        // store with the whole of the first one.
        storeAtStart_[e.key] = e;
        if (!fitsALine(e.key) || (std::holds_alternative<std::string>(e.value) &&
                                  !fitsALine(std::get<std::string>(e.value)))) {
            engine::Log::warning("recording: the stored key " + word(e.key) +
                                 " holds a line break and is left out of " + file_.string());
            continue;
        }
        line("pref set " + word(e.key) + " " + valueText(e.value));
    }
    // The window is there from the first frame: the ads, forms and dialogs shown wait for the
    // person's choices, which follow where they were made.
    line("person at-screen on");
    firstScene_ = s.firstScene;
}

// Must run before any line that belongs after the frames counted so far, or the replay would meet
// that line too early.
void Recorder::flushFrames() {
    if (pending_ > 0) line("frames " + std::to_string(pending_));
    pending_ = 0;
}

// Three frames of one step and then a key give the load line, "frames 2" and the key's line: the
// load stands for the first frame.
void Recorder::input(const std::string& text) {
    if (frames_ > 0) flushFrames();
    line(text);
}

void Recorder::answered(const platform::PersonChoice& choice) {
    input("person " + platform::toString(choice));
}

void Recorder::screen(int width, int height) {
    input("screen " + std::to_string(width) + " " + std::to_string(height));
}

double Recorder::frame(double realDelta) {
    // A step that is not finite counts as 10 s. The lower bound keeps the six decimals from ever
    // printing 0.
    double clamped = std::clamp(std::isfinite(realDelta) ? realDelta : 10.0, 1e-4, 10.0);
    std::string text = seconds(clamped);
    double step = 0;
    // The step is read back from its own text, so the window runs the very double that the file's
    // digits give, not the unrounded one.
    std::from_chars(text.data(), text.data() + text.size(), step);
    // Exact comparison works because both sides come from rounded text. step_ starts at 0, which
    // no clamped step equals, so the first frame always writes a step line. Waiting frames ran
    // with the old step and go out first.
    if (step != step_) {
        flushFrames();
        line("step " + text);
        step_ = step;
    }
    if (frames_ == 0)
        line("load " + std::to_string(firstScene_)); // the load and its first frame
    else
        ++pending_;
    ++frames_;
    if (frames_ % kFlushEveryFrames == 0) out_.flush();
    return step;
}

// Only things that happened get a line; a count of zero is not written as an expectation. The maps
// put the lines in sorted order, whatever order the events came in.
void Recorder::sandboxEnd(platform::Sandboxes& sb) {
    using F = platform::AdFormat;
    std::map<F, int> shows;
    for (auto& show : sb.ads().shows())
        ++shows[show.format];
    for (auto [format, n] : shows)
        line("ads expect shows " + std::string(platform::toString(format)) + " " +
             std::to_string(n));
    if (int n = sb.consent().formsShown()) line("consent expect forms-shown " + std::to_string(n));
    if (int n = sb.review().flowsShown()) line("review expect shown " + std::to_string(n));
    std::map<std::string, int> events;
    for (auto& e : sb.analytics().events())
        ++events[e.name];
    for (auto& [name, n] : events)
        if (fitsALine(name)) line("analytics expect count " + word(name) + " " + std::to_string(n));
}

Recorder::Snapshot Recorder::snapshot(engine::Runtime& runtime) {
    std::map<std::string, int> seen;
    Snapshot all;
    for (engine::Scene* scene : runtime.scenes().loadedScenes())
        for (engine::GameObject* root : scene->rootObjects())
            if (root) collect(*root, "", seen, all);
    // A path two objects share names the first only: neither is written down.
    for (auto it = all.begin(); it != all.end();)
        it = seen[it->first] == 1 && fitsALine(it->first) ? std::next(it) : all.erase(it);
    return all;
}

void Recorder::frameDone(engine::Runtime& runtime) {
    // frame() has already counted the frame that just ran, so 1 means the first.
    if (frames_ == 1) first_ = snapshot(runtime);
}

bool Recorder::finish(engine::Runtime& runtime, std::string& error) {
    flushFrames();
    line("");
    line("# The end of the session, as the window left it.");
    line("expect scene " + valueText(runtime.scenes().activeSceneName()));
    std::map<std::string, engine::PreferenceStore::Entry> now;
    for (auto& e : runtime.prefs().entries())
        now[e.key] = e;
    for (auto& [key, e] : now) {
        auto was = storeAtStart_.find(key);
        // Only new or changed keys are written; a value that changed and came back counts as
        // unchanged.
        if (was != storeAtStart_.end() && was->second.value == e.value) continue;
        if (!fitsALine(key) || (std::holds_alternative<std::string>(e.value) &&
                                !fitsALine(std::get<std::string>(e.value))))
            continue;
        line("expect pref " + word(key) + " " + valueText(e.value));
    }
    for (auto& [key, e] : storeAtStart_)
        if (!now.count(key) && fitsALine(key)) line("expect pref " + word(key) + " absent");

    Snapshot last = snapshot(runtime);
    auto position = [](const std::string& path, engine::Vector3 p) {
        return "expect position " + word(path) + " " + number(p.x) + " " + number(p.y) + " " +
               number(p.z) + " within " + kWithin;
    };
    for (auto& [path, state] : last) {
        auto was = first_.find(path);
        bool fresh = was == first_.end();
        if (fresh) line("expect present " + word(path));
        // The object's own flag decides whether to write, but the line tells its state in the
        // hierarchy: one switched on under an inactive parent is expected inactive.
        if (fresh || was->second.self != state.self)
            line((state.active ? "expect active " : "expect inactive ") + word(path));
        // The local position decides, so a child carried along by its parent gets no line; the
        // position written is the one from position(), not the local one.
        if (fresh || engine::distance(was->second.local, state.local) > kMoved)
            line(position(path, state.position));
    }
    // A path can be missing from `last` only because a second object now shares it. The runtime is
    // asked as well, so that an object still there is not expected absent.
    for (auto& [path, state] : first_)
        if (!last.count(path) && !runtime.findByPath(path, true))
            line("expect absent " + word(path));
    if (auto* sb = platform::installedSandboxServices()) sandboxEnd(*sb);
    out_.flush();
    out_.close();
    // Stream errors stick, so this one test also catches a write that failed earlier in the
    // session.
    if (!out_) {
        error = "the recording " + file_.string() + " could not be written";
        return false;
    }
    return true;
}

} // namespace frontend
