// Scrolling water: slides the water's own copy of its material's "_MainTex" sideways by
// `scrollSpeed` texture widths per second of game time, without end (the texture repeats), so
// it stands still while the game is paused and other meshes sharing the material keep theirs.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/render/Renderer.h"

class WaterOffset : public engine::Component {
public:
    float scrollSpeed = 0.5f; // texture repeats per second

    void start() override;
    void update() override;

    static void reflect(engine::ComponentBuilder<WaterOffset>& t);

private:
    engine::Ref<engine::Renderer> rend;
    bool reported_ = false; // the missing renderer or material is said once
};
