// Scene files: JSON descriptions of objects (name, tag, layer, active flag, transform,
// components with fields, children) that are checked against the registry when read and
// built into a scene on load. A refused file names the file, the object path and the field.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Runtime;
class Scene;
class GameObject;
class Transform;

class SceneFile {
public:
    /// Reads and checks a scene file. On refusal returns null and sets `error` to one message:
    /// "<file>: <object path>: field '<field>': <what is wrong>" (with line and column for
    /// malformed JSON).
    static std::shared_ptr<const SceneFile> read(const std::filesystem::path& file,
                                                 std::string& error);
    /// The same from text; `fileName` is used in messages.
    static std::shared_ptr<const SceneFile> parse(std::string_view text, std::string_view fileName,
                                                  std::string& error);

    /// Builds the file's objects into the runtime's target scene (or under `parent`). They come
    /// to life with the scene (or at once when no scene is being built). On a reference that
    /// resolves to nothing, everything made is removed again, `error` is set and false returned.
    bool build(Runtime& runtime, std::string& error, Transform* parent = nullptr,
               GameObject** root = nullptr) const;

    const std::string& fileName() const;
    std::size_t objectCount() const;

    ~SceneFile();
    struct Impl;

private:
    explicit SceneFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
