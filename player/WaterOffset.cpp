#include "player/WaterOffset.h"

#include "engine/assets/Material.h"
#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"

void WaterOffset::start() {
    rend = engine::Ref<engine::Renderer>(gameObject().getComponent<engine::Renderer>());
}

void WaterOffset::update() {
    engine::Renderer* r = rend.get();
    // Asking an empty renderer for its material would log every frame: say it once here.
    if (!r || !r->sharedMaterial()) {
        if (!reported_)
            engine::Log::error(
                describe() +
                (r ? ": its renderer has no material" : ": no renderer on its object") +
                ", so the water does not scroll; give the water's mesh a "
                "renderer with a material");
        reported_ = true;
        return;
    }
    // Game time, so the water freezes at time scale 0 and goes on from the same place. The
    // first call makes this renderer's own copy of the material, which only this mesh shows.
    double offset = gameObject().runtime().time().time * static_cast<double>(scrollSpeed);
    r->material()->setTextureOffset(engine::Material::kMainTexture,
                                    {static_cast<float>(offset), 0});
}

void WaterOffset::reflect(engine::ComponentBuilder<WaterOffset>& t) {
    CRINDLE_FIELD(t, scrollSpeed);
}
