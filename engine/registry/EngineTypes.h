// The runtime's own component types that scene files use: interface widgets, animation, audio.
#pragma once

namespace engine {

class Registry;

/// Registers "Image", "Text", "Button", "RectTransform", "CanvasGroup", "Animation" and
/// "AudioSource".
void registerEngineTypes(Registry& registry);

} // namespace engine
