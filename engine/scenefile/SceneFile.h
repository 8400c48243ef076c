// Scene files: JSON descriptions of objects (name, tag, layer, active flag, transform,
// components with fields, children) that are checked against the registry when read and
// built into a scene on load. A refused file names the file, the object path and the field.
// The format is described in docs/scene-files.md.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;
class Scene;
class GameObject;
class Transform;
class AssetDatabase;

class SceneFile {
public:
    /// Reads and checks a scene file: its JSON, and every component type, field, method and
    /// value kind against the registry. On refusal returns null and sets `error` to one
    /// message: "<file>: <object path>: field '<Type>.<field>': <what is wrong>" (or
    /// "<file>:<line>:<column>: malformed JSON: ..." when the text is not JSON).
    static std::shared_ptr<const SceneFile> read(const std::filesystem::path& file,
                                                 std::string& error);
    /// The same from text; `fileName` is used in messages.
    static std::shared_ptr<const SceneFile> parse(std::string_view text, std::string_view fileName,
                                                  std::string& error);

    /// A scene written in several files, read as one: one space of paths (a path in any file
    /// may name an object of another), the templates of every file for copies in any of them,
    /// and every file's objects before every file's templates, in the order of the files.
    /// Messages name the file that describes the object.
    struct Text {
        std::string_view text;
        std::string_view fileName;
    };
    static std::shared_ptr<const SceneFile> read(const std::vector<std::filesystem::path>& files,
                                                 std::string& error);
    static std::shared_ptr<const SceneFile> parse(const std::vector<Text>& files,
                                                  std::string& error);

    /// Builds the file's objects into the runtime's target scene (or under `parent`): every
    /// object and component first, then every field, then the references. They come to life
    /// with the scene being built (or at once when no scene is being built). Assets are looked
    /// up in `assets` (null: AssetDatabase::global()). On a reference or asset that resolves to
    /// nothing, everything made is removed again, `error` is set and false returned. `root`
    /// receives the first of the file's objects.
    bool build(Runtime& runtime, std::string& error, Transform* parent = nullptr,
               GameObject** root = nullptr, const AssetDatabase* assets = nullptr) const;

    /// The first of its files.
    const std::string& fileName() const;
    /// Objects in the file, templates included.
    std::size_t objectCount() const;
    /// Objects under "templates" (their roots and everything below them).
    std::size_t templateCount() const;

    /// Name of the inactive root object that holds a file's templates once built.
    static constexpr const char* kTemplatesName = "(templates)";

    ~SceneFile();
    struct Impl;

private:
    explicit SceneFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
