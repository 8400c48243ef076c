// Building a read scene file into the runtime, in the usual order: every object and component
// first (none alive), then every field, then the references, then the tree comes to life.
// A reference or asset that resolves to nothing removes everything made again.
#include "engine/assets/Assets.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/scenefile/detail/SceneFileData.h"

#include <functional>

namespace engine {

namespace {

/// Where a value being read sits, so a reference that fails later can name it.
struct Place {
    std::uint32_t object = 0;
    const ComponentInfo* component = nullptr;
    const FieldInfo* field = nullptr;
};

class BuildContext final : public ReadContext {
public:
    BuildContext(const SceneFile::Impl& file, Runtime& runtime,
                 const std::vector<GameObject*>& made, const AssetDatabase& assets)
        : file_(file), runtime_(runtime), made_(made), assets_(assets) {}

    Place here;
    struct Deferred {
        std::function<std::string()> assign;
        Place place;
    };
    std::vector<Deferred> deferred;

    // Paths inside the file first; then the scenes already loaded.
    // Inside a copy of a template, the template's own paths name the copy.
    GameObject* resolveObject(std::string_view path) override {
        std::string own;
        if (file_.objects[here.object].copy >= 0) {
            own = file_.pathFrom(here.object, path);
            path = own;
        }
        std::int64_t i = file_.find(path);
        if (i >= 0) return made_[static_cast<std::size_t>(i)];
        return runtime_.findByPath(path);
    }
    std::shared_ptr<void> resolveAsset(std::string_view kind, std::string_view name) override {
        return assets_.find(kind, name);
    }
    void defer(std::function<std::string()> assign) override {
        deferred.push_back({std::move(assign), here});
    }

private:
    const SceneFile::Impl& file_;
    Runtime& runtime_;
    const std::vector<GameObject*>& made_;
    const AssetDatabase& assets_;
};

} // namespace

bool SceneFile::build(Runtime& runtime, std::string& error, Transform* parent, GameObject** root,
                      const AssetDatabase* assets) const {
    const Impl& d = *impl_;
    if (root) *root = nullptr;
    std::vector<GameObject*> made(d.objects.size());
    std::vector<Component*> parts(d.components.size());
    std::vector<GameObject*> roots;
    GameObject* holder = nullptr;
    const AssetDatabase& db = assets ? *assets : AssetDatabase::global();

    // 0. Tags: the project's list is known only now, so they are checked before anything is made.
    for (std::uint32_t i = 0; i < d.objects.size(); ++i) {
        const std::string& tag = d.objects[i].tag;
        if (!tag.empty() && !db.knowsTag(tag)) {
            error = d.fileNames[d.objects[i].file] + ": " + d.pathOf(i) + ": the tag '" + tag +
                    "' is not one of the project's tags (list it under \"tags\" in the "
                    "project file)";
            return false;
        }
    }

    // 1. Every object and component. Nothing wakes: the tree is unborn until step 4.
    for (std::size_t i = 0; i < d.objects.size(); ++i) {
        const Impl::ObjectEntry& s = d.objects[i];
        Transform* under = parent;
        if (s.parent >= 0) {
            under = &made[static_cast<std::size_t>(s.parent)]->transform();
        } else if (i >= d.sceneObjects) {
            // Templates sit under one inactive holder: they never wake themselves, yet their
            // own active flags are kept for the copies made of them.
            if (!holder) {
                holder = &runtime.createObjectUnborn(kTemplatesName, parent);
                holder->setActive(false);
            }
            under = &holder->transform();
        }
        GameObject& o = runtime.createObjectUnborn(s.name, under);
        made[i] = &o;
        if (s.parent < 0 && i < d.sceneObjects) roots.push_back(&o);
        if (!s.tag.empty()) o.setTag(s.tag);
        if (s.layer) o.setLayer(s.layer);
        if (!s.active) o.setActive(false);
        Transform& t = o.transform();
        if (s.hasPosition) t.setLocalPosition(s.position);
        if (s.hasRotation) t.setLocalRotation(s.rotation);
        if (s.hasScale) t.setLocalScale(s.scale);
        for (std::uint32_t k = s.firstComponent; k < s.firstComponent + s.componentCount; ++k) {
            const Impl::ComponentEntry& c = d.components[k];
            std::unique_ptr<Component> part = c.info->create();
            if (!c.enabled) part->setEnabled(false);
            parts[k] = &o.attach(std::move(part), *c.info->engineType);
        }
    }
    if (holder) roots.push_back(holder);

    auto refuse = [&](const Place& at, const std::string& what) {
        error = d.fileNames[d.objects[at.object].file] + ": " + d.pathOf(at.object) + ": field '" +
                at.component->name + "." + at.field->name + "': " + what;
        // Newest first, so the object list shrinks back to what it was.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            runtime.discardUnborn(**it);
        return false;
    };

    // 2. Every field, in file order; references wait for step 3.
    BuildContext ctx(d, runtime, made, db);
    ctx.deferred.reserve(d.references);
    for (std::uint32_t i = 0; i < d.objects.size(); ++i) {
        const Impl::ObjectEntry& s = d.objects[i];
        ctx.here.object = i;
        for (std::uint32_t k = s.firstComponent; k < s.firstComponent + s.componentCount; ++k) {
            const Impl::ComponentEntry& c = d.components[k];
            ctx.here.component = c.info;
            Component* part = parts[k];
            for (std::uint32_t f = c.firstField; f < c.firstField + c.fieldCount; ++f) {
                const Impl::Field& field = d.fields[f];
                ctx.here.field = field.info;
                std::string err =
                    field.info->type->read(field.info->address(part), field.value, ctx);
                if (!err.empty()) return refuse(ctx.here, err);
            }
        }
    }

    // 3. References, now that every object exists.
    for (auto& r : ctx.deferred) {
        ctx.here = r.place;
        std::string err = r.assign();
        if (!err.empty()) return refuse(r.place, err);
    }

    // 4. Life: at once, or with the scene being built.
    for (GameObject* r : roots)
        runtime.finishUnborn(*r);
    if (root && d.sceneObjects > 0) *root = made[0];
    return true;
}

} // namespace engine
