// Reading a scene file: JSON text to the checked compact form. Every type, field, method and
// value kind is checked here, so a refusal happens before any object exists; references and
// assets are only noted, and resolved when the file is built.
#include "engine/registry/EventList.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/scenefile/detail/JsonTape.h"
#include "engine/scenefile/detail/SceneFileData.h"
#include "engine/scenefile/detail/TextFile.h"

#include <array>
#include <vector>

namespace engine {

namespace {

using detail::JsonNode;
using detail::JsonTape;

/// Reads values into throw-away components to check them: references are not followed and
/// every asset name stands for some asset until the file is built.
class CheckContext final : public ReadContext {
public:
    // Counts calls to defer(). A reference in a field that a copy's "set" replaces is counted
    // along with its replacement, so this can exceed the number left to resolve; the build uses it
    // only to reserve room.
    std::size_t references = 0;

    // Null stands for "not resolved here": no GameObject exists during the check, and paths are
    // only looked up while building.
    GameObject* resolveObject(std::string_view) override { return nullptr; }
    std::shared_ptr<void> resolveAsset(std::string_view, std::string_view) override {
        // Never looked into: the throw-away component only holds it until it is deleted.
        alignas(std::max_align_t) static unsigned char stand[256];
        // The aliasing constructor with an empty owner gives a pointer that is not null yet owns
        // nothing, so a check for a missing asset passes and letting go of it frees nothing.
        return std::shared_ptr<void>(std::shared_ptr<void>(), stand);
    }
    // The assignment is dropped without being run; reading the same value again during the build
    // hands over a fresh one.
    void defer(std::function<std::string()>) override { ++references; }
};

/// One file of a scene being read: its JSON, its name for messages, and where its lists are.
struct Source {
    // Node numbers mean something only within the tape they came from, so a number kept for later
    // must be kept together with its Source.
    JsonTape tape;
    std::string name;
    std::uint16_t index = 0;
    // Nodes of the two lists' values. Node 0 is the top of the file and never a key's value, so 0
    // can mean "not given".
    std::uint32_t objects = 0, templates = 0;
};

// Turns the parsed tapes into the flat lists of SceneFile::Impl. Objects are appended depth first,
// so a parent comes before its children, and an object's components, like a component's fields,
// form one unbroken run. Methods return false once error_ is filled, and callers pass that
// straight up, leaving a half-filled Impl for the caller to drop. A template copied by an object
// is read again from its JSON, possibly in another file, so source_ and tape_ change during the
// walk.
class Walker {
public:
    Walker(std::vector<Source>& sources, SceneFile::Impl& out, std::string& error)
        : sources_(sources), out_(out), error_(error) {}

    /// Every file's top, then every file's objects, then every file's templates: one scene with
    /// one space of paths, the scene's objects before the templates.
    bool run() {
        // All tops are read before any object because this pass also indexes the templates: an
        // object in the first file may copy a template from the last.
        for (Source& s : sources_) {
            use(&s);
            if (!top(s)) return false;
        }
        for (Source& s : sources_) {
            use(&s);
            if (!list(s.objects, "objects")) return false;
        }
        // Marks the border between the two groups. The build takes a root at or past this index
        // for a template and puts it under the inactive holder.
        out_.sceneObjects = static_cast<std::uint32_t>(out_.objects.size());
        for (Source& s : sources_) {
            use(&s);
            if (s.templates && !list(s.templates, "templates")) return false;
        }
        // The path index serves reference lookups, so a scene that defers none is spared the cost
        // of building it.
        out_.references = check_.references;
        if (check_.references) indexPaths();
        return true;
    }

private:
    // Finds the file's lists and indexes its templates; the contents of the lists are checked
    // later by list().
    bool top(Source& source) {
        const JsonNode& root = (*tape_)[0];
        if (root.kind != JsonNode::Object)
            return fail("expected an object with \"objects\" at the top, found " + describe(0));
        std::uint32_t m = 1;
        // A key sits at m and its value at m + 1, whose next is the following key. With
        // {"objects": [], "templates": []} the first key is node 1 and its empty list node 2,
        // whose next is 3, so the second list is node 4. The other walks over objects here step
        // the same way.
        for (std::uint32_t k = 0; k < root.count; ++k, m = (*tape_)[m + 1].next) {
            std::string_view key = (*tape_)[m].text();
            std::uint32_t* slot = key == "objects"     ? &source.objects
                                  : key == "templates" ? &source.templates
                                                       : nullptr;
            if (!slot)
                return fail("unknown key '" + std::string(key) +
                            "' at the top (a scene file has \"objects\" and \"templates\")");
            // A slot already filled means the key came before, since a value's node is at least 2.
            if (*slot) return fail("the key '" + std::string(key) + "' is given twice");
            *slot = m + 1;
        }
        // "objects" is required even in a file that gives only templates; an empty list will do.
        if (!source.objects) return fail("missing \"objects\" at the top");
        return !source.templates || indexTemplates(source.templates, "");
    }

    /// Reads from another file of the scene until it goes out of scope.
    class Use {
    public:
        // Remembers the current source before switching, so uses nest: a template in one file may
        // hold a copy of a template in another.
        Use(Walker& w, const Source* s) : w_(w), saved_(w.source_) { w.use(s); }
        // Runs on early returns too, so a failure inside the scope still leaves the walker on the
        // source it had before.
        ~Use() { w_.use(saved_); }
        // A copy would restore the saved source a second time, possibly in the middle of another
        // use.
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        Walker& w_;
        const Source* saved_;
    };
    // Both pointers change together: the tape gives node numbers their meaning, and the source
    // gives messages their file name and new objects their file index.
    void use(const Source* s) {
        source_ = s;
        tape_ = &s->tape;
    }

    // Returns false so that a caller can write "return fail(...)". The file named is the one being
    // read at that moment, which for a mistake inside a template is the template's file, even when
    // a copy elsewhere led there.
    bool fail(std::string message) {
        error_ = source_->name + ": " + message;
        return false;
    }
    bool failAt(const std::string& path, const std::string& message) {
        return fail(path + ": " + message);
    }

    std::string describe(std::uint32_t node) const {
        Json j;
        std::string ignored;
        // A key given twice inside the value does not matter here, as the value is only described
        // in a message; hence the unused result and text.
        tape_->toJson(node, j, ignored);
        return describeJson(j);
    }

    // Reads one of the two top lists. The key is also used in messages, where an object without a
    // usable name is called, for example, templates[2].
    bool list(std::uint32_t node, const char* key) {
        const JsonNode& n = (*tape_)[node];
        if (n.kind != JsonNode::Array)
            return fail(std::string("\"") + key + "\" must be a list of objects, found " +
                        describe(node));
        std::uint32_t item = node + 1;
        // An item's next skips everything nested in it and lands on its sibling. The parent -1
        // marks a root.
        for (std::uint32_t k = 0; k < n.count; ++k, item = (*tape_)[item].next)
            if (!object(item, -1, key, k)) return false;
        return true;
    }

    // Indexes into Slots. The order must match the names in keyOf(), and KeyCount must stay last
    // because it sizes both arrays.
    enum Key {
        Name,
        Tag,
        Layer,
        Active,
        TransformKey,
        Components,
        Children,
        Template,
        Set,
        KeyCount
    };
    static int keyOf(std::string_view key) {
        static constexpr std::string_view names[KeyCount] = {"name",     "tag",       "layer",
                                                             "active",   "transform", "components",
                                                             "children", "template",  "set"};
        for (int i = 0; i < KeyCount; ++i)
            if (names[i] == key) return i;
        // The caller reports an unknown key itself, once it knows the object's name.
        return -1;
    }
    /// The keys of an object's description, by Key (0: not given).
    using Slots = std::array<std::uint32_t, KeyCount>;
    /// A copy being read: its own description (in its own file), given after the template's.
    struct CopyOf {
        // The file that holds the copy's own description. It is needed because the slots are node
        // numbers in that file's tape, while the template may be read from another.
        const Source* source;
        // Points at the slots of the object() call that met "template". That call is still running
        // while the copy is read, so they outlive this struct.
        const Slots* slot;
    };

    /// Where each template object's description sits, by its path, so an object with
    /// "template" can be read from it before the templates themselves are read, in any file of
    /// the scene. Entries that are not objects with a name are left out: reading the templates
    /// refuses them. Two files may not give one template path.
    bool indexTemplates(std::uint32_t node, const std::string& above) {
        const JsonNode& n = (*tape_)[node];
        // Not an error here: reading the list itself later refuses a value that is not a list,
        // with a message that says what was found.
        if (n.kind != JsonNode::Array) return true;
        std::uint32_t item = node + 1;
        for (std::uint32_t k = 0; k < n.count; ++k, item = (*tape_)[item].next) {
            if ((*tape_)[item].kind != JsonNode::Object) continue;
            // Both are collected before use because "children" may be written ahead of "name", and
            // a child's path needs the name.
            std::uint32_t name = 0, children = 0;
            std::uint32_t m = item + 1;
            for (std::uint32_t i = 0; i < (*tape_)[item].count; ++i, m = (*tape_)[m + 1].next) {
                if ((*tape_)[m].text() == "name") name = m + 1;
                if ((*tape_)[m].text() == "children") children = m + 1;
            }
            if (!name || (*tape_)[name].kind != JsonNode::String) continue;
            // With above "Enemy/" and the name "Gun" this is "Enemy/Gun". Objects nested in a
            // template are indexed too, so a copy can be made of just a part of one.
            std::string path = above + std::string((*tape_)[name].text());
            // The first of two siblings with one name counts, as for every path.
            auto [at, added] = templateNodes_.emplace(path, TemplateNode{source_, item});
            // emplace leaves an existing entry alone, so within one file the earlier object keeps
            // the path. Only a clash between different files is refused.
            if (!added && at->second.source != source_)
                return fail("the template '" + path + "' is given in " + at->second.source->name +
                            " too (a template path names one template in a scene)");
            if (children && !indexTemplates(children, path + "/")) return false;
        }
        return true;
    }

    /// An object written as a copy of a template: the template's description read again under
    /// this object's name, with the keys this object gives in place of the template's (name,
    /// tag, layer, active, the transform's position, rotation and scale), its components and
    /// children added after the template's, and then its "set" values.
    bool copyOf(const Slots& slot, std::int32_t parent, const char* listName, std::uint32_t k) {
        // Names the object in messages before it has an entry: by its own name if that is a text,
        // else by its place in the list, such as Room/children[0].
        auto here = [&] {
            std::string p =
                parent >= 0 ? out_.pathOf(static_cast<std::uint32_t>(parent)) + "/" : "";
            if (slot[Name] && (*tape_)[slot[Name]].kind == JsonNode::String)
                return p + std::string((*tape_)[slot[Name]].text());
            return p + listName + "[" + std::to_string(k) + "]";
        };
        const JsonNode& t = (*tape_)[slot[Template]];
        if (t.kind != JsonNode::String)
            return failAt(here(), "\"template\" must be the path of one of the scene's "
                                  "templates, found " +
                                      describe(slot[Template]));
        std::string from(t.text());
        // Leading slashes are dropped, so "/Enemy" and "Enemy" name the same template; the index
        // holds paths without one.
        while (!from.empty() && from.front() == '/')
            from.erase(0, 1);
        auto it = templateNodes_.find(from);
        if (it == templateNodes_.end())
            return failAt(here(),
                          "the template '" + from + "' is not one of the scene's templates");
        // A template that holds a copy of itself would recurse without end. Depth counts from 0,
        // so 32 copies may nest and the next one inside them is refused.
        if (copyDepth_ >= kMaxCopyDepth)
            return failAt(here(), "copies of templates nest more than " +
                                      std::to_string(kMaxCopyDepth) +
                                      " deep (does a template hold a copy of itself?)");
        // The index the copy's root will get: the object() call below adds that entry before it
        // reads anything nested.
        auto root = static_cast<std::uint32_t>(out_.objects.size());
        // The enclosing copy, or -1. It goes into the new entry, and copy_ returns to it
        // afterwards so that later siblings are not taken for part of this copy.
        std::int32_t outer = copy_;
        out_.copies.push_back({from, root, outer});
        copy_ = static_cast<std::int32_t>(out_.copies.size() - 1);
        ++copyDepth_;
        // Must be taken before the switch below, while source_ is still the file the slots belong
        // to.
        CopyOf copy{source_, &slot};
        bool ok;
        {
            // The scope ends before set() runs, since the "set" node belongs to this object's file
            // and not to the template's.
            Use in(*this, it->second.source);
            ok = object(it->second.node, parent, listName, k, &copy);
        }
        --copyDepth_;
        copy_ = outer;
        // Comes last so that it can also reach components and children the copy added itself.
        // After a failure root may have no entry, so ok is tested first.
        return ok && (!slot[Set] || set(slot[Set], root));
    }

    /// "set" of a copy: {"Child/Path/Type.field": value, "Type.field": value, ...}, each a field
    /// of the first component of that type on the object at that path inside the copy (no path:
    /// the copy itself), checked like any other field and given in place of the template's.
    bool set(std::uint32_t node, std::uint32_t root) {
        auto path = [&] { return out_.pathOf(root); };
        const JsonNode& n = (*tape_)[node];
        if (n.kind != JsonNode::Object)
            return failAt(path(), "\"set\" must be an object of \"Path/Type.field\": value, "
                                  "found " +
                                      describe(node));
        std::uint32_t m = node + 1;
        for (std::uint32_t i = 0; i < n.count; ++i, m = (*tape_)[m + 1].next) {
            std::string_view key = (*tape_)[m].text();
            auto fail = [&](const std::string& what) {
                return failAt(path(), "set '" + std::string(key) + "': " + what);
            };
            // The path is cut off at the last slash before the dot is looked for, so a dot in an
            // object's name does no harm. "Arm.L/Gun/Weapon.power" gives the path "Arm.L/Gun", the
            // type "Weapon" and the field "power".
            std::size_t slash = key.rfind('/');
            std::string_view where = slash == std::string_view::npos ? "" : key.substr(0, slash);
            std::string_view typeAndField =
                slash == std::string_view::npos ? key : key.substr(slash + 1);
            std::size_t dot = typeAndField.find('.');
            // Refuses a key with no dot, with nothing before it (".power") or with nothing after
            // it ("Weapon.").
            if (dot == std::string_view::npos || dot == 0 || dot + 1 == typeAndField.size())
                return fail("a key is \"Path/Type.field\" (or \"Type.field\" for the copy itself)");
            std::string_view typeName = typeAndField.substr(0, dot);
            std::string_view fieldName = typeAndField.substr(dot + 1);
            std::int64_t target = findInCopy(root, where);
            if (target < 0) return fail("no object at '" + std::string(where) + "' in the copy");
            const auto& o = out_.objects[static_cast<std::size_t>(target)];
            // Only this object's own run of components is searched. A second component of the same
            // type cannot be reached, because the search stops at the first.
            std::uint32_t c = o.firstComponent;
            while (c < o.firstComponent + o.componentCount &&
                   out_.components[c].info->name != typeName)
                ++c;
            if (c == o.firstComponent + o.componentCount)
                return fail("the object has no " + std::string(typeName) + " component");
            // Used without a null check: the search above found a component of this name, so
            // component() has looked its type up already.
            TypeEntry* entry = typeNamed(typeName);
            const FieldInfo* info = entry->info->field(fieldName);
            if (!info) return fail("no such field in " + entry->info->name);
            Json value;
            std::string twice;
            if (!tape_->toJson(m + 1, value, twice))
                return fail("the key '" + twice + "' is given twice");
            // May be the first use of the type's scratch, since component() makes one only when
            // "fields" is given.
            if (!entry->scratch) entry->scratch = entry->info->create();
            // Reading into the scratch is purely a check; what is kept is the JSON value, which
            // the build reads again into the real component.
            std::string err = info->type->read(info->address(entry->scratch.get()), value, check_);
            if (!err.empty()) return fail(err);
            SceneFile::Impl::ComponentEntry& part = out_.components[c];
            // Looks for the field among those already given, to replace its value and not store it
            // a second time.
            std::uint32_t f = part.firstField;
            while (f < part.firstField + part.fieldCount && out_.fields[f].info != info)
                ++f;
            if (f < part.firstField + part.fieldCount) {
                out_.fields[f].value = std::move(value);
                continue;
            }
            // A field the template leaves at its default: it joins the component's run of fields,
            // and the runs after it (all inside this copy, the file's last objects) move up one.
            out_.fields.insert(out_.fields.begin() + f, {info, std::move(value)});
            // Say this component held fields 4 and 5. The new one went in at 6 and the count
            // becomes 3, so a following component that started at 6 must now start at 7. Without
            // the shift below, it would take over this field as its own.
            ++part.fieldCount;
            for (std::size_t later = c + 1; later < out_.components.size(); ++later)
                ++out_.components[later].firstField;
        }
        return true;
    }

    /// The first object at `relative` ("A/B", "" for the root) inside the copy rooted at `root`.
    std::int64_t findInCopy(std::uint32_t root, std::string_view relative) const {
        if (relative.empty()) return root;
        // Nothing after the copy has been read yet when set() runs, so everything past root lies
        // inside the copy and the end of the list is the right bound.
        for (std::size_t i = root + 1; i < out_.objects.size(); ++i) {
            // Walk up from i, matching names from the end of the path.
            std::string_view rest = relative;
            // For "A/B" and an object B under A: "B" is taken off, then the slash, then "A"
            // matches the parent. The text is then empty and the walk stands on root, which is a
            // hit. Text left over, or a stop short of root, is a miss.
            auto at = static_cast<std::int32_t>(i);
            while (at != static_cast<std::int32_t>(root) && at >= 0) {
                const std::string& name = out_.objects[static_cast<std::size_t>(at)].name;
                if (rest.size() < name.size() || rest.substr(rest.size() - name.size()) != name)
                    break;
                rest.remove_suffix(name.size());
                at = out_.objects[static_cast<std::size_t>(at)].parent;
                if (rest.empty()) break;
                // The name must end at a slash: without this test an object "B" could match the
                // tail of a longer name such as "XB".
                if (rest.back() != '/') break;
                rest.remove_suffix(1);
            }
            if (rest.empty() && at == static_cast<std::int32_t>(root))
                return static_cast<std::int64_t>(i);
        }
        return -1;
    }

    // Reads one object with everything under it. Without `copy`, a node with "template" is handed
    // to copyOf(), which calls back here with the template's node and `copy` set; each part is
    // then read from the template first and from the copy's own description second.
    bool object(std::uint32_t node, std::int32_t parent, const char* listName, std::uint32_t k,
                const CopyOf* copy = nullptr) {
        auto unnamed = [&] {
            return (parent >= 0 ? out_.pathOf(static_cast<std::uint32_t>(parent)) + "/" : "") +
                   listName + "[" + std::to_string(k) + "]";
        };
        const JsonNode& n = (*tape_)[node];
        if (n.kind != JsonNode::Object)
            return failAt(unnamed(), "expected an object, found " + describe(node));
        Slots slot{};
        // Only remembered at first: the message should name the object by its path, and that needs
        // the name, which may come after the faulty key.
        std::string_view unknown, twice;
        std::uint32_t m = node + 1;
        for (std::uint32_t i = 0; i < n.count; ++i, m = (*tape_)[m + 1].next) {
            std::string_view key = (*tape_)[m].text();
            int s = keyOf(key);
            if (s < 0) {
                if (unknown.empty()) unknown = key;
            } else if (slot[s]) {
                if (twice.empty()) twice = key;
            } else {
                slot[s] = m + 1;
            }
        }
        // With a bad key the object is not treated as a copy; it goes on just far enough to get a
        // name and is then refused below.
        if (!copy && slot[Template] && unknown.empty() && twice.empty())
            return copyOf(slot, parent, listName, k);

        // The name first: every other message names the object by its path. A copy's own name
        // stands in place of the template's.
        std::string name;
        // The copy's name is a node in the copy's file, so the tape is switched for this one read.
        // Without one, the template's name is used.
        if (copy && (*copy->slot)[Name]) {
            Use in(*this, copy->source);
            if (!readName((*copy->slot)[Name], unnamed, name)) return false;
        } else if (!readName(slot[Name], unnamed, name)) {
            return false;
        }
        // Fixed before the entry is added. Later code goes through this index because the list
        // grows while children are read.
        auto index = static_cast<std::uint32_t>(out_.objects.size());
        // Copies of templates holding copies can describe a great many objects in a few lines.
        if (index >= kMaxObjects)
            return failAt(unnamed(), "the scene describes more than " +
                                         std::to_string(kMaxObjects) + " objects");
        {
            // The block keeps this reference short-lived: adding further objects may move the
            // list's storage and leave it dangling.
            SceneFile::Impl::ObjectEntry& made = out_.objects.emplace_back();
            made.name = std::move(name);
            made.parent = parent;
            made.firstComponent = static_cast<std::uint32_t>(out_.components.size());
            // Nested objects get the same value while copy_ stays set, so the build can tell that
            // a path read from any of them may mean something inside the copy.
            made.copy = copy_;
            // The file whose description is being read, so a copy's root carries the template's
            // file; the build uses it to name the file in its messages.
            made.file = source_->index;
        }
        auto path = [&] { return out_.pathOf(index); };
        if (!unknown.empty())
            return failAt(path(), "unknown key '" + std::string(unknown) +
                                      "' (an object has name, tag, layer, active, transform, "
                                      "components, children, template and set)");
        if (!twice.empty())
            return failAt(path(), "the key '" + std::string(twice) + "' is given twice");
        // slot is the template's own description here. A copy as a child is fine, since children()
        // calls object() without `copy`.
        if (copy && slot[Template])
            return failAt(path(), "a template's root cannot itself be a copy of a template "
                                  "(copy it as a child instead)");
        if (slot[Set] && !slot[Template])
            return failAt(path(), "\"set\" is only for a copy of a template (with \"template\")");

        // A copy: the template's values, components and children, then the copy's own.
        if (!values(slot, index)) return false;
        if (copy) {
            Use in(*this, copy->source);
            if (!values(*copy->slot, index)) return false;
        }
        // Shared by both lists so that numbers in messages run on: after a template's two
        // components, the copy's first added one is component 2.
        std::uint32_t number = 0;
        // Components must be complete before any child is read. Children append their own to the
        // same list, and the run of this object would otherwise be broken.
        if (!components(slot[Components], index, number)) return false;
        if (copy) {
            Use in(*this, copy->source);
            if (!components((*copy->slot)[Components], index, number)) return false;
        }
        // The count is how far the list has grown: a first component of 10 and a size of 13 make
        // 3.
        out_.objects[index].componentCount =
            static_cast<std::uint32_t>(out_.components.size()) - out_.objects[index].firstComponent;
        number = 0;
        if (!children(slot[Children], index, number)) return false;
        if (copy) {
            Use in(*this, copy->source);
            if (!children((*copy->slot)[Children], index, number)) return false;
        }
        return true;
    }

    // Takes the fallback name as a callable, so the text is put together only when there is
    // something to report.
    template <class Unnamed>
    bool readName(std::uint32_t node, const Unnamed& unnamed, std::string& out) {
        if (!node) return failAt(unnamed(), "missing \"name\"");
        const JsonNode& name = (*tape_)[node];
        if (name.kind != JsonNode::String)
            return failAt(unnamed(), "\"name\" must be a text, found " + describe(node));
        if (name.length == 0) return failAt(unnamed(), "\"name\" must not be empty");
        // A slash inside a name would make paths ambiguous: "A/B" could be one object or a child B
        // of A.
        if (name.text().find('/') != std::string_view::npos)
            return failAt(unnamed(), "the name \"" + std::string(name.text()) +
                                         "\" has a '/', which paths use between names");
        out.assign(name.text());
        return true;
    }

    /// Tag, layer, active flag and transform, those that are given.
    bool values(const Slots& slot, std::uint32_t index) {
        auto path = [&] { return out_.pathOf(index); };
        if (std::uint32_t t = slot[Tag]) {
            // An empty tag is how an entry says "no tag", so it is refused as input. It follows
            // that a copy can replace its template's tag but not clear it.
            if ((*tape_)[t].kind != JsonNode::String || (*tape_)[t].length == 0)
                return failAt(path(),
                              "\"tag\" must be a text that is not empty, found " + describe(t));
            out_.objects[index].tag.assign((*tape_)[t].text());
        }
        if (std::uint32_t l = slot[Layer]) {
            const JsonNode& v = (*tape_)[l];
            // Testing the kind first also refuses negative numbers and fractions, and makes sure
            // the member read afterwards is the one that was filled.
            bool ok = (v.kind == JsonNode::Unsigned && v.unsignedInteger <= 31);
            if (!ok)
                return failAt(path(),
                              "\"layer\" must be an integer from 0 to 31, found " + describe(l));
            out_.objects[index].layer = static_cast<int>(v.unsignedInteger);
        }
        if (std::uint32_t a = slot[Active]) {
            const JsonNode& v = (*tape_)[a];
            if (v.kind != JsonNode::True && v.kind != JsonNode::False)
                return failAt(path(), "\"active\" must be true or false, found " + describe(a));
            // Assigned either way and not only when false, so a copy can be active although its
            // template is not.
            out_.objects[index].active = v.kind == JsonNode::True;
        }
        return !slot[TransformKey] || transform(slot[TransformKey], index);
    }

    // Appends the list's components to the object. A list of 0 means the key was not given; number
    // goes on counting across the template's list and the copy's.
    bool components(std::uint32_t list, std::uint32_t index, std::uint32_t& number) {
        if (!list) return true;
        const JsonNode& v = (*tape_)[list];
        if (v.kind != JsonNode::Array)
            return failAt(out_.pathOf(index),
                          "\"components\" must be a list, found " + describe(list));
        std::uint32_t item = list + 1;
        for (std::uint32_t i = 0; i < v.count; ++i, item = (*tape_)[item].next)
            if (!component(item, index, number++)) return false;
        return true;
    }

    // Appends each child with its whole subtree before the next one, which keeps the objects in
    // depth-first order.
    bool children(std::uint32_t list, std::uint32_t index, std::uint32_t& number) {
        if (!list) return true;
        const JsonNode& v = (*tape_)[list];
        if (v.kind != JsonNode::Array)
            return failAt(out_.pathOf(index),
                          "\"children\" must be a list of objects, found " + describe(list));
        std::uint32_t item = list + 1;
        for (std::uint32_t i = 0; i < v.count; ++i, item = (*tape_)[item].next)
            if (!object(item, static_cast<std::int32_t>(index), "children", number++)) return false;
        return true;
    }

    /// "" when the node is three numbers that fit floats, else what is wrong with it (to follow
    /// the key's name).
    std::string vector3(std::uint32_t node, Vector3& out) const {
        const JsonNode& n = (*tape_)[node];
        const std::string shape = " must be [x, y, z] (three numbers), found " + describe(node);
        if (n.kind != JsonNode::Array || n.count != 3) return shape;
        float v[3];
        for (std::uint32_t i = 0; i < 3; ++i) {
            // Elements can be reached by plain offset because a number takes a single node, and an
            // element of another kind ends the loop before its offset could mislead.
            const JsonNode& c = (*tape_)[node + 1 + i];
            if (!c.isNumber()) return shape;
            if (std::string err = toFloat(c.asDouble(), v[i]); !err.empty())
                return ": " + err + " at position " + std::to_string(i);
        }
        out = {v[0], v[1], v[2]};
        return "";
    }

    bool transform(std::uint32_t node, std::uint32_t index) {
        auto path = [&] { return out_.pathOf(index); };
        const JsonNode& n = (*tape_)[node];
        if (n.kind != JsonNode::Object)
            return failAt(path(), "\"transform\" must be an object, found " + describe(node));
        // Holding a reference is fine here, as nothing in this method adds an object.
        SceneFile::Impl::ObjectEntry& made = out_.objects[index];
        // Kept apart from the has... flags on purpose: those may already be set by the template
        // when a copy gives its own position, and that is no duplicate.
        bool seen[3] = {};
        std::uint32_t m = node + 1;
        for (std::uint32_t i = 0; i < n.count; ++i, m = (*tape_)[m + 1].next) {
            std::string_view key = (*tape_)[m].text();
            int which = key == "position" ? 0 : key == "rotation" ? 1 : key == "scale" ? 2 : -1;
            if (which < 0)
                return failAt(path(), "transform: unknown key '" + std::string(key) +
                                          "' (a transform has position, rotation and scale)");
            if (seen[which])
                return failAt(path(),
                              "transform: the key '" + std::string(key) + "' is given twice");
            seen[which] = true;
            Vector3 v;
            if (std::string err = vector3(m + 1, v); !err.empty())
                return failAt(path(), "transform: \"" + std::string(key) + "\"" + err);
            if (which == 0) {
                made.position = v;
                // The flag tells the build to apply the value; without it the setter is not called
                // and the new object keeps its own.
                made.hasPosition = true;
            } else if (which == 1) {
                // The three numbers in the file are Euler angles; only the quaternion made from
                // them is stored.
                made.rotation = Quaternion::euler(v);
                made.hasRotation = true;
            } else {
                made.scale = v;
                made.hasScale = true;
            }
        }
        return true;
    }

    // A type met in the files, with the one component its values are tried on. It is reused for
    // every component of the type, so what it holds is left over from earlier checks and means
    // nothing.
    struct TypeEntry {
        const ComponentInfo* info = nullptr;
        std::unique_ptr<Component> scratch;
    };

    // Returns null for a name the registry does not know, and leaves that name out of the map.
    TypeEntry* typeNamed(std::string_view name) {
        // Files tend to repeat one type many times over.
        if (last_ && last_->info->name == name) return last_;
        auto it = types_.find(name);
        if (it != types_.end()) return last_ = &it->second;
        const ComponentInfo* info = Registry::global().find(name);
        if (!info) return nullptr;
        // The key is a view of the name in the tape, so the sources must stay untouched for as
        // long as the walker lives.
        TypeEntry& e = types_[name];
        e.info = info;
        return last_ = &e;
    }

    // Checks one component and appends it with its fields. k is used only in messages.
    bool component(std::uint32_t node, std::uint32_t index, std::uint32_t k) {
        auto where = [&] { return "component " + std::to_string(k); };
        const JsonNode& n = (*tape_)[node];
        if (n.kind != JsonNode::Object)
            return failAt(out_.pathOf(index),
                          where() + ": expected an object, found " + describe(node));
        std::uint32_t type = 0, enabled = 0, fields = 0;
        std::uint32_t m = node + 1;
        for (std::uint32_t i = 0; i < n.count; ++i, m = (*tape_)[m + 1].next) {
            std::string_view key = (*tape_)[m].text();
            std::uint32_t* slot = key == "type"      ? &type
                                  : key == "enabled" ? &enabled
                                  : key == "fields"  ? &fields
                                                     : nullptr;
            if (!slot)
                return failAt(out_.pathOf(index),
                              where() + ": unknown key '" + std::string(key) +
                                  "' (a component has type, enabled and fields)");
            if (*slot)
                return failAt(out_.pathOf(index),
                              where() + ": the key '" + std::string(key) + "' is given twice");
            *slot = m + 1;
        }
        if (!type || (*tape_)[type].kind != JsonNode::String)
            return failAt(out_.pathOf(index), where() + ": needs \"type\", a component type name");
        std::string_view typeName = (*tape_)[type].text();
        if (typeName == "Transform")
            return failAt(out_.pathOf(index),
                          where() +
                              ": the Transform is given by \"transform\", not as a component");
        TypeEntry* entry = typeNamed(typeName);
        if (!entry)
            return failAt(out_.pathOf(index),
                          "unknown component type '" + std::string(typeName) + "'");
        // Starts enabled and with no fields. It is kept aside until the end, when the number of
        // fields is known.
        SceneFile::Impl::ComponentEntry made{entry->info, true,
                                             static_cast<std::uint32_t>(out_.fields.size()), 0};
        if (enabled) {
            JsonNode::Kind e = (*tape_)[enabled].kind;
            if (e != JsonNode::True && e != JsonNode::False)
                return failAt(out_.pathOf(index), where() + " (" + std::string(typeName) +
                                                      "): \"enabled\" must be true or false, "
                                                      "found " +
                                                      describe(enabled));
            made.enabled = e == JsonNode::True;
        }
        if (fields) {
            const JsonNode& f = (*tape_)[fields];
            if (f.kind != JsonNode::Object)
                return failAt(out_.pathOf(index), where() + " (" + std::string(typeName) +
                                                      "): \"fields\" must be an object, found " +
                                                      describe(fields));
            // Made on the first need and kept for the type, so many components of one type cost a
            // single creation.
            if (!entry->scratch) entry->scratch = entry->info->create();
            std::uint32_t fm = fields + 1;
            for (std::uint32_t i = 0; i < f.count; ++i, fm = (*tape_)[fm + 1].next) {
                if (!field(*entry, fm, index, made)) return false;
            }
        }
        // field() only appends, and nothing else adds fields in between, so the growth of the list
        // is exactly this component's run.
        made.fieldCount = static_cast<std::uint32_t>(out_.fields.size()) - made.firstField;
        out_.components.push_back(made);
        return true;
    }

    // Checks one "name": value pair against the type and keeps its JSON. entry.scratch must exist
    // already, and `made` must be the component whose run of fields is at the end of the list.
    bool field(TypeEntry& entry, std::uint32_t keyNode, std::uint32_t index,
               const SceneFile::Impl::ComponentEntry& made) {
        std::string_view key = (*tape_)[keyNode].text();
        auto fail = [&](const std::string& what) {
            return failAt(out_.pathOf(index),
                          "field '" + entry.info->name + "." + std::string(key) + "': " + what);
        };
        const FieldInfo* info = entry.info->field(key);
        if (!info) return fail("no such field in " + entry.info->name);
        // From firstField to the end are the fields this component has so far, as it is the last
        // one being filled.
        for (std::uint32_t i = made.firstField; i < out_.fields.size(); ++i)
            if (out_.fields[i].info == info) return fail("given twice");
        Json value;
        std::string twice;
        // toJson() fails when an object inside the value repeats a key, and passes that key back
        // in `twice`.
        if (!tape_->toJson(keyNode + 1, value, twice))
            return fail("the key '" + twice + "' is given twice");
        // An empty text means the value fits the field. References only raise the counter here,
        // and any asset name is accepted.
        std::string err = info->type->read(info->address(entry.scratch.get()), value, check_);
        if (!err.empty()) return fail(err);
        // Stored only after the check has passed, and moved, since the value is not needed here
        // again.
        out_.fields.push_back({info, std::move(value)});
        return true;
    }

    // Builds the full path of each object and an index from path to object. It runs after the last
    // object was added and all "set" values were applied.
    void indexPaths() {
        std::size_t n = out_.objects.size();
        // Sized once: the index holds views of these texts.
        out_.pathText.resize(n);
        out_.paths.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const auto& o = out_.objects[i];
            std::string& p = out_.pathText[i];
            if (o.parent >= 0) {
                // Already complete, because a parent stands before its children: for a child "Gun"
                // of "Enemy", "Enemy" is copied and "/Gun" appended, with no walk up the tree.
                const std::string& up = out_.pathText[static_cast<std::size_t>(o.parent)];
                p.reserve(up.size() + 1 + o.name.size());
                p.append(up).append(1, '/');
            }
            p.append(o.name);
        }
        for (std::size_t i = 0; i < n; ++i)
            out_.paths.emplace(out_.pathText[i], static_cast<std::uint32_t>(i));
    }

    std::vector<Source>& sources_;
    // Set through use() only, together with tape_; null until run() begins.
    const Source* source_ = nullptr;
    const JsonTape* tape_ = nullptr;
    SceneFile::Impl& out_;
    std::string& error_;
    // One context for the whole walk, so its counter covers all files.
    CheckContext check_;
    // Entries stay put: the map only grows, and its nodes do not move.
    std::unordered_map<std::string_view, TypeEntry> types_;
    // The entry found last, which lets a run of equal types skip the map.
    TypeEntry* last_ = nullptr;
    struct TemplateNode {
        const Source* source;
        std::uint32_t node;
    };
    // Keys are owned texts, unlike those of types_: a path is put together from several names and
    // exists nowhere in the JSON.
    std::unordered_map<std::string, TemplateNode> templateNodes_;
    // The copy being read (index in out_.copies, -1 for none) and how deep copies nest.
    static constexpr int kMaxCopyDepth = 32;
    // Counts the objects of all files together, including templates and everything that copies
    // bring in.
    static constexpr std::uint32_t kMaxObjects = 250'000;
    std::int32_t copy_ = -1;
    int copyDepth_ = 0;
};

} // namespace

SceneFile::SceneFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs in order to delete it.
SceneFile::~SceneFile() = default;

const std::string& SceneFile::fileName() const {
    // A scene read from several files goes by the first one's name. There is always one, since
    // parse() refuses an empty list.
    return impl_->fileNames.front();
}
std::size_t SceneFile::objectCount() const {
    // Includes the templates' objects as well as those in the scene.
    return impl_->objects.size();
}
std::size_t SceneFile::templateCount() const {
    // Counts all objects within templates, not the number of templates: one template with two
    // children gives 3.
    return impl_->objects.size() - impl_->sceneObjects;
}

std::shared_ptr<const SceneFile> SceneFile::parse(std::string_view text, std::string_view fileName,
                                                  std::string& error) {
    // A single text is treated as a scene of one file, so both forms share the same checks.
    return parse(std::vector<Text>{{text, fileName}}, error);
}

std::shared_ptr<const SceneFile> SceneFile::parse(const std::vector<Text>& files,
                                                  std::string& error) {
    // The upper limit comes from the 16-bit file index kept in each object entry. An empty list is
    // refused because a scene needs a first file to be named after.
    if (files.empty() || files.size() > 0xFFFF) {
        error = "a scene is read from 1 to 65535 files, not " + std::to_string(files.size());
        return nullptr;
    }
    // Sized once and not changed after: the walker keeps pointers to these entries, and its type
    // map holds views into their tapes.
    std::vector<Source> sources(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto [text, fileName] = files[i];
        JsonTape& tape = sources[i].tape;
        sources[i].name = std::string(fileName);
        // The position in `files`, which must match the order of fileNames below, as the build
        // looks names up by this index.
        sources[i].index = static_cast<std::uint16_t>(i);
        // All texts are parsed before the walk starts, and the first one that fails refuses the
        // whole scene.
        switch (tape.parse(text)) {
        case JsonTape::Status::Ok:
            break;
        case JsonTape::Status::Malformed:
            error = detail::malformedJsonMessage(text, fileName, tape.errorOffset());
            return nullptr;
        case JsonTape::Status::TooDeep: {
            detail::TextPosition p = detail::positionOf(text, tape.errorOffset());
            error = std::string(fileName) + ":" + std::to_string(p.line) + ":" +
                    std::to_string(p.column) + ": lists and objects nest deeper than " +
                    std::to_string(JsonTape::kMaxDepth) + " levels";
            return nullptr;
        }
        case JsonTape::Status::TooLarge:
            error = std::string(fileName) + ": the file is too large to read (4 GiB at most)";
            return nullptr;
        }
    }
    auto impl = std::make_unique<Impl>();
    // Filled before the walk, in the order of the sources, so that an object's file index finds
    // the right name.
    for (const Source& s : sources)
        impl->fileNames.push_back(s.name);
    Walker walker(sources, *impl, error);
    // On failure the partly filled Impl is dropped with its unique_ptr; the walker has already put
    // the reason in error.
    if (!walker.run()) return nullptr;
    return std::shared_ptr<const SceneFile>(new SceneFile(std::move(impl)));
}

std::shared_ptr<const SceneFile> SceneFile::read(const std::filesystem::path& file,
                                                 std::string& error) {
    return read(std::vector<std::filesystem::path>{file}, error);
}

// Loads all files before parsing any, so one that cannot be read refuses the scene before
// another's contents are looked at. An empty list passes through and is refused by parse().
std::shared_ptr<const SceneFile> SceneFile::read(const std::vector<std::filesystem::path>& files,
                                                 std::string& error) {
    std::vector<std::string> texts(files.size());
    std::vector<Text> parts;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!detail::readTextFile(files[i], files[i].string(), texts[i], error)) return nullptr;
        parts.push_back({texts[i], files[i].string()});
    }
    return parse(parts, error);
}

} // namespace engine
