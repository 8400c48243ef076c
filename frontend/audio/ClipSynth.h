// The game's sound clips are made, not read: every audio asset of the project gets a waveform
// drawn from its name and its length when the window's sound starts. The name says what it
// sounds like (a click, a chime, running water, footsteps, a short tune, else a tone), and
// hashes into the pitches and the noise, so a clip sounds the same on every run and machine.
#pragma once

#include <string_view>
#include <vector>

namespace frontend {

enum class SoundKind { Click, Chime, Water, Footsteps, Tune, Tone };

/// The kind a clip's name asks for, by the words in it (any case): "water", "shower",
/// "splash" ... give Water; "step", "walk" ... Footsteps; "tune", "music", "song" ... Tune;
/// "chime", "coin", "bell" ... Chime; "click", "button", "pop" ... Click; anything else Tone.
SoundKind soundKindOf(std::string_view name);

/// Longer clips are made this long; a loop wraps sooner, a single play ends sooner.
constexpr double kMaxClipSeconds = 60;

/// The clip's mono samples at `sampleRate`: `length` seconds of them (none for a length that
/// is not a positive number), peaking below 0.9 so that nothing clips. Water and footsteps
/// wrap without a seam when they loop; the others start and end at silence.
std::vector<float> synthesizeClip(std::string_view name, double length, int sampleRate);

} // namespace frontend
