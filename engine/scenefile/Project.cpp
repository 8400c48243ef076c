/*
 * Turns the JSON text of a project file into a Project and later loads that Project into a
 * runtime. Text becomes a tape, the tape a Json document, and the document a list of checked
 * entries; the first problem ends the read with one message in `error` and no Project. Entries
 * hold names and plain values, so install() is where asset objects are made, textures before
 * whatever points at them by name. Scene files stay unopened until the runtime calls a scene's
 * entry, which then reads, parses and builds them.
 */
#include "engine/scenefile/Project.h"

#include "engine/animation/AnimationClip.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/registry/TypeInfo.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/scenefile/detail/JsonTape.h"
#include "engine/scenefile/detail/TextFile.h"

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace engine {

namespace {

/// Colours and sizes are read as scene files read them; nothing here refers to anything.
struct NoReferences final : ReadContext {
    GameObject* resolveObject(std::string_view) override { return nullptr; }
    std::shared_ptr<void> resolveAsset(std::string_view, std::string_view) override {
        return nullptr;
    }
    // A callback handed over here is dropped and never run, so this context suits only reads that
    // finish, errors included, before they return.
    void defer(std::function<std::string()>) override {}
};

/// Content paths stay inside the project's folder: relative, without "..".
bool insideProject(const std::string& file) {
    // Works on the path's text alone and does not look at the disk, so a missing file passes here.
    std::filesystem::path p(file);
    // A rooted path must go because install() joins scene files with `folder / file`, and a rooted
    // right side would replace the folder.
    if (file.empty() || p.has_root_path()) return false;
    // Compares whole path components: "a..b.json" passes, while "levels/../menu.json" is refused
    // even though it would end up inside the folder.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

// Checks shared by all entries. A false result means `error`, the caller's own string, already
// holds the message, so callers just stop; a further check after a failure would overwrite it.
struct Reader {
    std::string label;
    std::string& error;

    // Gives for example `game.json: scenes[2]: missing "file"`. It returns false so that a check
    // can report and leave in one statement.
    bool fail(const std::string& where, const std::string& what) {
        error = label + ": " + where + ": " + what;
        return false;
    }

    /// Checks an entry's keys: each one must be allowed, and `required` ones present.
    bool keys(const Json& entry, const std::string& where,
              std::initializer_list<const char*> allowed,
              std::initializer_list<const char*> required) {
        // Must come first, since it.key() below is valid only for an object's iterator.
        if (!entry.is_object())
            return fail(where, "expected an object, found " + describeJson(entry));
        // Unknown keys are looked for before missing ones, so a misspelt "fiel" is reported by its
        // own name and not as a missing "file".
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed)
                ok = ok || it.key() == a;
            if (!ok) {
                std::string list;
                for (const char* a : allowed)
                    list += (list.empty() ? "" : ", ") + std::string(a);
                return fail(where,
                            "unknown key '" + it.key() + "' (an entry here has " + list + ")");
            }
        }
        // Tests presence only. {"name": 5} passes here and is refused later by text().
        for (const char* r : required)
            if (!entry.contains(r)) return fail(where, std::string("missing \"") + r + "\"");
        return true;
    }

    // An absent key counts as success and leaves `out` as it was, so optional keys keep their
    // defaults. Required keys have to be enforced by keys() beforehand.
    bool text(const Json& entry, const char* key, const std::string& where, std::string& out,
              bool isFile = false) {
        if (!entry.contains(key)) return true;
        const Json& v = entry[key];
        // The type test has to stand first: get_ref throws when the value is not a string.
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            return fail(where, std::string("\"") + key +
                                   "\" must be a text that is not empty, found " + describeJson(v));
        out = v.get<std::string>();
        if (isFile && !insideProject(out))
            return fail(where, std::string("\"") + key +
                                   "\" must be a path inside the project's "
                                   "folder (relative, without \"..\"), found \"" +
                                   out + "\"");
        return true;
    }
};

/// A composed mesh's "parts": a list of {"primitive", "position", "rotation", "scale"}, in
/// place of a primitive or a file.
bool readMeshParts(Reader& r, const Json& entry, const std::string& where,
                   std::vector<MeshPart>& out) {
    // The caller must have checked that "parts" exists, because the const operator[] does not
    // allow a missing key.
    const Json& parts = entry["parts"];
    if (entry.contains("primitive") || entry.contains("file"))
        return r.fail(where, "a mesh is a \"primitive\", a \"file\" or composed of \"parts\", "
                             "one of them");
    if (!parts.is_array() || parts.empty())
        return r.fail(where, "\"parts\" must be a list of one or more primitives, found " +
                                 (parts.is_array() ? "an empty list" : describeJson(parts)));
    NoReferences none;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Json& p = parts[i];
        // `where` already carries the mesh's name, giving for example "assets.meshes[0] 'tree':
        // parts[1]".
        std::string at = where + ": parts[" + std::to_string(i) + "]";
        if (!r.keys(p, at, {"primitive", "position", "rotation", "scale"}, {"primitive"}))
            return false;
        MeshPart part;
        const Json& type = p["primitive"];
        // A value that is not a string becomes None as well, so wrong types and unknown names
        // share the message below.
        part.primitive =
            type.is_string() ? primitiveNamed(type.get<std::string>()) : PrimitiveType::None;
        if (part.primitive == PrimitiveType::None)
            return r.fail(at, "\"primitive\" is one of box, sphere, capsule, cylinder, plane "
                              "and quad, found " +
                                  describeJson(type));
        // The pointers lead into this pass's `part`. A key left out is skipped and the field keeps
        // the value MeshPart starts with.
        for (auto [key, dst] : {std::pair<const char*, Vector3*>{"position", &part.position},
                                {"rotation", &part.rotation},
                                {"scale", &part.scale}}) {
            if (!p.contains(key)) continue;
            std::string err = detail::vector3Type().read(dst, p[key], none);
            if (!err.empty()) return r.fail(at, std::string("\"") + key + "\": " + err);
        }
        // Only an exact 0 on an axis is refused; 0.001 and -1 pass.
        if (part.scale.x == 0 || part.scale.y == 0 || part.scale.z == 0)
            return r.fail(at, "\"scale\" has a 0: the part would be flat");
        // Parts are appended as they pass, so after a failure `out` holds the earlier ones. The
        // caller throws the whole entry away in that case.
        out.push_back(part);
    }
    return true;
}

} // namespace

std::optional<Project> Project::read(const std::filesystem::path& file, std::string& error) {
    std::string text;
    // The same path serves as location and as label, so read errors and parse errors name the file
    // alike.
    if (!detail::readTextFile(file, file.string(), text, error)) return std::nullopt;
    return parse(text, file, error);
}

// Checks run in the order syntax, top-level keys, tags, scenes, assets. `project` stays local
// until the last line, so a refusal at any point leaves nothing half-read behind.
std::optional<Project> Project::parse(std::string_view text, const std::filesystem::path& file,
                                      std::string& error) {
    const std::string label = file.string();
    detail::JsonTape tape;
    Json doc;
    switch (tape.parse(text)) {
    case detail::JsonTape::Status::Ok: {
        std::string twice;
        // A repeated key has to be caught while converting from the tape, as a Json object holds
        // one value per key and could not show the repeat afterwards.
        if (!tape.toJson(0, doc, twice)) {
            error = label + ": the key '" + twice + "' is given twice in one object";
            return std::nullopt;
        }
        break;
    }
    case detail::JsonTape::Status::Malformed:
        error = detail::malformedJsonMessage(text, label, tape.errorOffset());
        return std::nullopt;
    // Takes every status other than Ok and Malformed, so a status added to JsonTape later would
    // also be reported as a size or nesting limit.
    default:
        error = label + ": too large or too deeply nested to be a project file";
        return std::nullopt;
    }

    Reader r{label, error};
    Project project;
    project.file_ = file;
    // Problems at the top level belong to no entry, so these messages are built directly, without
    // the `where` that fail() inserts.
    if (!doc.is_object()) {
        error = label + ": expected an object with \"scenes\" and \"assets\", found " +
                describeJson(doc);
        return std::nullopt;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scenes" && it.key() != "assets" && it.key() != "tags") {
            error = label + ": unknown key '" + it.key() +
                    "' at the top (a project file has \"scenes\", \"assets\" and \"tags\")";
            return std::nullopt;
        }
    // The only required key, though its list may be empty. contains() goes first because
    // operator[] on this non-const Json would insert a null for a missing key.
    if (!doc.contains("scenes") || !doc["scenes"].is_array()) {
        error = label + ": needs \"scenes\", a list of {\"name\", \"file\"}";
        return std::nullopt;
    }

    if (doc.contains("tags")) {
        const Json& tags = doc["tags"];
        if (!tags.is_array()) {
            error = label + ": \"tags\" is a list of texts, found " + describeJson(tags);
            return std::nullopt;
        }
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if (!tags[i].is_string() || tags[i].get_ref<const std::string&>().empty()) {
                error = label + ": tags[" + std::to_string(i) +
                        "]: a tag is a text that is not empty, found " + describeJson(tags[i]);
                return std::nullopt;
            }
            // Tags keep the file's order, and a repeated tag is kept too.
            project.tags_.push_back(tags[i].get<std::string>());
        }
    }

    // Names are compared exactly, so "Menu" and "menu" are two scenes. Files are not compared: two
    // scenes may use the same one.
    std::set<std::string> sceneNames;
    const Json& scenes = doc["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        std::string where = "scenes[" + std::to_string(i) + "]";
        const Json& s = scenes[i];
        if (!r.keys(s, where, {"name", "file", "parts"}, {"name", "file"})) return std::nullopt;
        ProjectScene scene;
        std::string fileText;
        if (!r.text(s, "name", where, scene.name) || !r.text(s, "file", where, fileText, true))
            return std::nullopt;
        if (!sceneNames.insert(scene.name).second) {
            r.fail(where, "the scene name '" + scene.name + "' is listed twice");
            return std::nullopt;
        }
        scene.file = fileText;
        if (s.contains("parts")) {
            const Json& parts = s["parts"];
            if (!parts.is_array()) {
                r.fail(where,
                       "\"parts\" must be a list of scene files, found " + describeJson(parts));
                return std::nullopt;
            }
            for (std::size_t k = 0; k < parts.size(); ++k) {
                // text() looks a key up in an object, so the bare list element is wrapped as
                // {"parts": element} to get the same string and path checks. A bad second element
                // is reported at "scenes[0].parts[1]".
                Json one = Json::object({{"parts", parts[k]}});
                std::string part;
                if (!r.text(one, "parts", where + ".parts[" + std::to_string(k) + "]", part, true))
                    return std::nullopt;
                scene.parts.emplace_back(part);
            }
        }
        project.scenes_.push_back(std::move(scene));
    }

    if (doc.contains("assets")) {
        const Json& assets = doc["assets"];
        // The empty required list makes every asset list optional; a misspelt list name is still
        // refused.
        if (!r.keys(assets, "assets",
                    {"textures", "sprites", "materials", "audio", "meshes", "animations"}, {}))
            return std::nullopt;
        // Listed in the order they are installed: sprites and materials name textures.
        static const std::pair<const char*, const char*> kinds[] = {
            {"textures", Texture::kKind},   {"sprites", Sprite::kKind},
            {"materials", Material::kKind}, {"audio", AudioClip::kKind},
            {"meshes", Mesh::kKind},        {"animations", AnimationClip::kKind}};
        // One set of names per list: a texture and a sprite may share a name, two textures may
        // not.
        std::map<std::string, std::set<std::string>> names;
        NoReferences none;
        // Walks `kinds`, not the file, so names["textures"] is complete before a sprite or
        // material is checked, even if the file writes "sprites" first.
        for (auto& [key, kind] : kinds) {
            if (!assets.contains(key)) continue;
            const Json& list = assets[key];
            if (!list.is_array()) {
                r.fail(std::string("assets.") + key,
                       "expected a list, found " + describeJson(list));
                return std::nullopt;
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                const Json& a = list[i];
                std::string where = std::string("assets.") + key + "[" + std::to_string(i) + "]";
                // Starts from the defaults in AssetEntry, which stand for keys left out: a sprite
                // without "size" is 100 by 100, an audio clip without "length" lasts 1 second.
                AssetEntry e;
                e.kind = kind;
                bool ok = true;
                // As a std::string, so that the comparisons below compare text and not pointers.
                std::string k = key;
                // The value checks further down run for every kind and look only at whether a key
                // is present. These lists are what keeps "length" out of a texture, so a new key
                // needs both a place here and code below to read it.
                if (k == "textures")
                    ok = r.keys(a, where, {"name", "file", "width", "height"}, {"name"});
                else if (k == "sprites")
                    ok = r.keys(a, where, {"name", "texture", "size"}, {"name"});
                else if (k == "materials")
                    ok = r.keys(a, where,
                                {"name", "texture", "color", "offset", "scale", "emission",
                                 "transparent", "textures"},
                                {"name"});
                else if (k == "audio")
                    ok = r.keys(a, where, {"name", "file", "length"}, {"name", "file"});
                else if (k == "animations")
                    ok = r.keys(a, where, {"name", "length", "loop", "curves"}, {"name", "curves"});
                else
                    ok = r.keys(a, where, {"name", "file", "primitive", "parts"}, {"name"});
                // `ok` is tested first: it keeps the message from keys() and stops text() from
                // seeing an entry that is not an object. From here on messages carry the name too,
                // as in "assets.audio[3] 'jump'".
                if (!ok || !r.text(a, "name", where, e.name)) return std::nullopt;
                where += " '" + e.name + "'";
                if (!r.text(a, "file", where, e.file, true) ||
                    !r.text(a, "texture", where, e.texture))
                    return std::nullopt;
                if (!names[k].insert(e.name).second) {
                    r.fail(where, "the name is listed twice");
                    return std::nullopt;
                }
                // An empty texture means the key was absent, since text() refuses an empty string.
                if (!e.texture.empty() && !names["textures"].count(e.texture)) {
                    r.fail(where, "no texture named '" + e.texture + "' in the project's textures");
                    return std::nullopt;
                }
                for (const char* dim : {"width", "height"}) {
                    if (!a.contains(dim)) continue;
                    const Json& v = a[dim];
                    // The range is tested in 64 bits before the value is narrowed to int: 65536
                    // passes and 65537 is refused, while 4294967297 would come out of a 32-bit int
                    // as 1.
                    if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 65536) {
                        r.fail(where, std::string("\"") + dim +
                                          "\" must be an integer from 0 to 65536, found " +
                                          describeJson(v));
                        return std::nullopt;
                    }
                    (std::string(dim) == "width" ? e.width : e.height) = v.get<int>();
                }
                if (a.contains("length")) {
                    const Json& v = a["length"];
                    // Both ends are excluded: 0 and 1e9 are refused, 0.5 passes. Written as a
                    // negated range so that a NaN, for which every comparison is false, would be
                    // refused as well.
                    if (!v.is_number() || !(v.get<double>() > 0 && v.get<double>() < 1e9)) {
                        r.fail(where, "\"length\" must be a number of seconds above 0, found " +
                                          describeJson(v));
                        return std::nullopt;
                    }
                    e.length = v.get<double>();
                }
                if (a.contains("size")) {
                    // The type readers return their complaint as text, empty for success; the
                    // entry's name and the key are put in front of it here, and likewise for the
                    // colours and vectors below.
                    std::string err = detail::vector2Type().read(&e.size, a["size"], none);
                    if (!err.empty()) {
                        r.fail(where, "\"size\": " + err);
                        return std::nullopt;
                    }
                }
                if (a.contains("color")) {
                    std::string err = detail::colorType().read(&e.color, a["color"], none);
                    if (!err.empty()) {
                        r.fail(where, "\"color\": " + err);
                        return std::nullopt;
                    }
                }
                for (const char* v2 : {"offset", "scale"}) {
                    if (!a.contains(v2)) continue;
                    Vector2& dst = std::string(v2) == "offset" ? e.offset : e.scale;
                    std::string err = detail::vector2Type().read(&dst, a[v2], none);
                    if (!err.empty()) {
                        r.fail(where, std::string("\"") + v2 + "\": " + err);
                        return std::nullopt;
                    }
                }
                if (a.contains("emission")) {
                    std::string err = detail::colorType().read(&e.emission, a["emission"], none);
                    if (!err.empty()) {
                        r.fail(where, "\"emission\": " + err);
                        return std::nullopt;
                    }
                }
                if (a.contains("transparent")) {
                    if (!a["transparent"].is_boolean()) {
                        r.fail(where, "\"transparent\" is true or false");
                        return std::nullopt;
                    }
                    e.transparent = a["transparent"].get<bool>();
                }
                if (a.contains("textures")) {
                    const Json& props = a["textures"];
                    if (!props.is_object()) {
                        r.fail(where, "\"textures\" maps property names to texture names");
                        return std::nullopt;
                    }
                    for (auto p = props.begin(); p != props.end(); ++p) {
                        // The type test guards get<std::string>(), which throws on other types. A
                        // number and an unlisted name therefore give the same message.
                        if (!p.value().is_string() ||
                            !names["textures"].count(p.value().get<std::string>())) {
                            r.fail(where, "\"textures\": '" + p.key() +
                                              "' names no texture in the project's textures");
                            return std::nullopt;
                        }
                        e.properties.emplace_back(p.key(), p.value().get<std::string>());
                    }
                }
                if (a.contains("primitive")) {
                    const Json& v = a["primitive"];
                    // Only checks that the name is known; the text itself is stored, and install()
                    // converts it again.
                    if (!v.is_string() ||
                        primitiveNamed(v.get<std::string>()) == PrimitiveType::None) {
                        r.fail(where, "\"primitive\" is one of box, sphere, capsule, cylinder, "
                                      "plane and quad, found " +
                                          describeJson(v));
                        return std::nullopt;
                    }
                    e.primitive = v.get<std::string>();
                }
                // contains() must come first, because readMeshParts() indexes "parts" without
                // asking.
                if (a.contains("parts") && !readMeshParts(r, a, where, e.parts))
                    return std::nullopt;
                if (k == "animations") {
                    // Curves are parsed now, so a faulty animation refuses the project file and
                    // does not surface during install(). fromJson() gets the whole entry, and the
                    // checked name is set afterwards.
                    auto clip = std::make_shared<AnimationClip>();
                    std::string err = AnimationClip::fromJson(a, *clip);
                    if (!err.empty()) {
                        r.fail(where, err);
                        return std::nullopt;
                    }
                    clip->name = e.name;
                    e.animation = std::move(clip);
                }
                project.assets_.push_back(std::move(e));
            }
        }
    }
    return project;
}

// Makes new asset objects on every call, so one Project can be installed into several runtimes. It
// does not empty `assets` first; installProject() does that before calling.
void Project::install(Runtime& runtime, AssetDatabase& assets) const {
    // Textures first: sprites and materials point at them.
    for (const AssetEntry& e : assets_) {
        if (e.kind != Texture::kKind) continue;
        auto t = std::make_shared<Texture>();
        t->name = e.name;
        // Asset paths are passed on as written, relative to the project's folder. Only scene files
        // are joined to that folder here.
        t->file = e.file;
        t->width = e.width;
        t->height = e.height;
        assets.add(t);
    }
    for (const AssetEntry& e : assets_) {
        if (e.kind == Sprite::kKind) {
            auto s = std::make_shared<Sprite>();
            s->name = e.name;
            s->size = e.size;
            // parse() made sure the name is in the project's texture list, and the loop above has
            // added that texture.
            if (!e.texture.empty()) s->texture = assets.find<Texture>(e.texture);
            assets.add(s);
        } else if (e.kind == Material::kKind) {
            auto m = std::make_shared<Material>();
            m->name = e.name;
            m->setColor(e.color);
            m->setEmission(e.emission);
            m->setTransparent(e.transparent);
            if (!e.texture.empty()) m->setMainTexture(assets.find<Texture>(e.texture));
            // Set only when they differ from the defaults, so writing an offset of 0, 0 or a scale
            // of 1, 1 has the same effect as leaving the key out.
            if (e.offset != Vector2{0, 0}) m->setMainTextureOffset(e.offset);
            if (e.scale != Vector2{1, 1}) m->setMainTextureScale(e.scale);
            for (auto& [property, texture] : e.properties)
                m->setTexture(property, assets.find<Texture>(texture));
            assets.add(m);
        } else if (e.kind == AudioClip::kKind) {
            auto a = std::make_shared<AudioClip>();
            a->name = e.name;
            a->file = e.file;
            a->length = e.length;
            assets.add(a);
        } else if (e.kind == Mesh::kKind) {
            auto m = std::make_shared<Mesh>();
            m->name = e.name;
            m->file = e.file;
            m->primitive = primitiveNamed(e.primitive);
            m->parts = e.parts;
            assets.add(m);
        } else if (e.kind == AnimationClip::kKind) {
            // The database gets its own copy, so a change to the installed clip's fields does not
            // reach the Project or a later install. The pointer is set for every entry of this
            // kind, because parse() creates the clip before storing the entry.
            assets.add(std::make_shared<AnimationClip>(*e.animation));
        }
    }

    // Called without tags too, in which case the database receives an empty list.
    assets.setTags(tags_);

    std::vector<SceneEntry> entries;
    // For "games/a/project.json" the scene "scenes/menu.json" becomes "games/a/scenes/menu.json".
    // A bare "project.json" has an empty parent, and the scene path is then relative to the
    // working directory.
    std::filesystem::path folder = file_.parent_path();
    for (const ProjectScene& s : scenes_) {
        // Read on first load and kept: later loads of the scene only build it. A refused file
        // is read again next time, so a corrected file is picked up.
        auto cache = std::make_shared<std::shared_ptr<const SceneFile>>();
        // The scene's file, then its parts; messages name them from the project's folder.
        std::vector<std::pair<std::filesystem::path, std::string>> files;
        // generic_string() writes forward slashes on every platform, so messages read the same
        // everywhere.
        files.emplace_back(folder / s.file, s.file.generic_string());
        for (const std::filesystem::path& part : s.parts)
            files.emplace_back(folder / part, part.generic_string());
        // The lambda outlives this call, so it holds its own copy of `files` and plain pointers to
        // the runtime and database. It captures nothing of the Project, which may be destroyed
        // once install() returns.
        Runtime* rt = &runtime;
        AssetDatabase* db = &assets;
        // `cache` is a pointer to a pointer so that all copies of this lambda share one slot: null
        // until a parse succeeds, then the parsed scene. Each install() makes new slots, so
        // runtimes do not share parsed scenes. The Scene argument is unused, as build() works
        // through the runtime.
        entries.push_back({s.name, [cache, files, rt, db](Scene&) -> bool {
                               std::string error;
                               if (!*cache) {
                                   // Sized up front because `parts` holds views into these
                                   // strings. Growing the vector would move them and leave the
                                   // views of short strings dangling.
                                   std::vector<std::string> texts(files.size());
                                   std::vector<SceneFile::Text> parts;
                                   bool read = true;
                                   // Stops at the first file that cannot be read, leaving that
                                   // file's message in `error`.
                                   for (std::size_t i = 0; read && i < files.size(); ++i) {
                                       read = detail::readTextFile(files[i].first, files[i].second,
                                                                   texts[i], error);
                                       parts.push_back({texts[i], files[i].second});
                                   }
                                   // Skipped after a failed read, so the slot stays null and the
                                   // check below covers read and parse failures alike.
                                   if (read) *cache = SceneFile::parse(parts, error);
                                   if (!*cache) {
                                       Log::error(error);
                                       return false;
                                   }
                               }
                               // The database is passed explicitly, since null would select the
                               // global one and not the one given to install(). build() is const,
                               // so the cached scene can be built again on each load.
                               if (!(*cache)->build(*rt, error, nullptr, nullptr, db)) {
                                   Log::error(error);
                                   return false;
                               }
                               return true;
                           }});
    }
    runtime.scenes().setSceneList(std::move(entries));
}

} // namespace engine
