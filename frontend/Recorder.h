// A window session written down as a scenario file (crindle --record FILE), so that what a
// player met in the window replays headless with `crindle run FILE` and becomes a test.
//
// The file starts from what the session started from: the project, the remote settings
// document, the lines that steered the sandbox services (--sandbox), the wall clock (whole
// seconds; the window's clock is set to it), the random seed, every stored key and the person at
// the screen. Then, frame by frame, the input exactly as the window fed it to the input layer
// (key down/up, axis, pointer down/move/up at screen points, screen), the person's choices on the
// outside services' overlays (`person` lines: the same choices, made the same way), and the frames
// between: `step` whenever the frame step changes and `frames N` for runs of frames with no
// input. The window's frames take the real time between them; each is rounded to a microsecond
// (and kept within the 0.0001 to 10 s a `step` line takes) before the window runs it, so the
// replay runs exactly the same steps. It ends with expectations of the end state, compared with
// the state after the first frame: the active scene, every stored key that changed, and every
// object (by a path no other object shares) that came or went, moved in its parent or was
// switched on or off itself (what its parent's moves and switches do to it goes without saying),
// and what the sandbox services were asked for: the full-screen ads shown per format, the consent
// forms and rating dialogs shown, and the analytics events logged, by name.
#pragma once

#include "engine/math/Vector.h"
#include "engine/prefs/PreferenceStore.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
}

namespace platform {
class Sandboxes;
struct PersonChoice;
} // namespace platform

namespace frontend {

class Recorder {
public:
    /// What the session starts from.
    struct Start {
        std::filesystem::path project;      // as the file names it
        std::filesystem::path remoteConfig; // the remote settings document
        /// Scenario lines that steered the sandboxes before the first frame, as written.
        std::vector<std::string> sandboxLines;
        std::string clockUtc; // "2026-12-23T08:00:00Z"
        long long localOffsetMinutes = 0;
        std::uint32_t seed = 0;
        std::vector<engine::PreferenceStore::Entry> store;
        int firstScene = 0; // the build index loaded before the first frame
    };

    /// The file, created now so that a path that cannot be written is refused before the game
    /// starts; null with `error` otherwise.
    static std::unique_ptr<Recorder> open(const std::filesystem::path& file, std::string& error);

    /// Writes the start; call once, before the first frame.
    void begin(const Start& start);
    /// One line of input fed between frames, in the order fed.
    void input(const std::string& line);
    /// The person made a choice on an outside service's overlay (an ad, a banner, the consent
    /// form, the rating dialog), which the sandboxes took; in the order fed with the input.
    void answered(const platform::PersonChoice& choice);
    /// The screen is now this size (before the frame that first sees it).
    void screen(int width, int height);
    /// Before each frame: the step it runs, which is `realDelta` rounded as the file writes it.
    double frame(double realDelta);
    /// After each frame; the first one's state is what the end is compared with.
    void frameDone(engine::Runtime& runtime);
    /// Writes the end state as expectations and closes the file; false with `error` when it
    /// could not be written.
    bool finish(engine::Runtime& runtime, std::string& error);

    /// A word as a scenario line reads it (quoted when it must be).
    static std::string word(std::string_view text);
    /// The shortest text a float reads back from exactly.
    static std::string number(float value);
    static std::string point(engine::Vector2 p);

private:
    struct ObjectState {
        bool active = false; // in the hierarchy
        bool self = false;   // its own flag
        engine::Vector3 position, local;
    };
    using Snapshot = std::map<std::string, ObjectState>;

    explicit Recorder(std::filesystem::path file) : file_(std::move(file)) {}
    void flushFrames();
    void line(const std::string& text);
    static Snapshot snapshot(engine::Runtime& runtime);
    void sandboxEnd(platform::Sandboxes& sb);

    std::filesystem::path file_;
    std::ofstream out_;
    long frames_ = 0;  // frames run so far
    long pending_ = 0; // frames not written yet, all of step_
    double step_ = 0;  // the step the file has set (0: none yet)
    int firstScene_ = 0;
    std::map<std::string, engine::PreferenceStore::Entry> storeAtStart_;
    Snapshot first_;
};

} // namespace frontend
