// The checked, compact form of a scene file that SceneFile::parse makes and SceneFile::build
// walks: objects depth first (parents before children), their components and field values,
// with the registry's type and field pointers already looked up.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/registry/Registry.h"
#include "engine/scenefile/SceneFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct SceneFile::Impl {
    struct Field {
        const FieldInfo* info;
        Json value;
    };
    struct ComponentEntry {
        const ComponentInfo* info;
        bool enabled;
        std::uint32_t firstField, fieldCount;
    };
    struct ObjectEntry {
        std::string name;
        std::string tag;
        int layer = 0;
        bool active = true;
        // Which transform values the file gives; the others stay as a new object has them.
        bool hasPosition = false, hasRotation = false, hasScale = false;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::one();
        std::int32_t parent = -1; // index in `objects`, -1 for a root
        std::uint32_t firstComponent = 0, componentCount = 0;
        /// The innermost copy of a template this object was made for (index in `copies`), -1
        /// when it was written out in the file.
        std::int32_t copy = -1;
        std::uint16_t file = 0; // the file of the scene that describes it (index in fileNames)
    };
    /// A copy of a template made while reading (an object with "template"): paths that start
    /// with the template's path, read from the fields of the copy's objects, name the copy.
    struct Copy {
        std::string templatePath;
        std::uint32_t root;  // the copy's root, index in `objects`
        std::int32_t parent; // the copy this one sits in, -1 for none
    };

    /// The scene's files, the first one first: the one that names the scene.
    std::vector<std::string> fileNames;
    /// The scene's objects first (`sceneObjects` of them), then the templates.
    std::vector<ObjectEntry> objects;
    std::uint32_t sceneObjects = 0;
    std::vector<ComponentEntry> components;
    std::vector<Field> fields;
    std::vector<Copy> copies;
    /// References the fields hold (an upper bound), so a build can size its list of them once.
    std::size_t references = 0;
    /// Paths inside the file ("Root/Child") to objects, for files with references. The first
    /// object with a path wins (duplicate sibling names resolve to the first); scene objects
    /// come before templates.
    std::vector<std::string> pathText;
    std::unordered_map<std::string_view, std::uint32_t> paths;

    /// Path of object `index` as the file names it, for messages.
    std::string pathOf(std::uint32_t index) const {
        std::string p = objects[index].name;
        for (std::int32_t i = objects[index].parent; i >= 0; i = objects[i].parent)
            p = objects[i].name + "/" + p;
        return p;
    }
    /// A path read from a field of object `index`, with a copy's template path changed to the
    /// copy's own (innermost copy first); other paths come back as they are.
    std::string pathFrom(std::uint32_t index, std::string_view path) const {
        while (!path.empty() && path.front() == '/')
            path.remove_prefix(1);
        for (std::int32_t c = objects[index].copy; c >= 0; c = copies[c].parent) {
            const std::string& from = copies[c].templatePath;
            if (path.substr(0, from.size()) == from &&
                (path.size() == from.size() || path[from.size()] == '/'))
                return pathOf(copies[c].root) + std::string(path.substr(from.size()));
        }
        return std::string(path);
    }
    /// The object a path inside the file names, or -1.
    std::int64_t find(std::string_view path) const {
        while (!path.empty() && path.front() == '/')
            path.remove_prefix(1);
        auto it = paths.find(path);
        return it == paths.end() ? -1 : static_cast<std::int64_t>(it->second);
    }
};

} // namespace engine
