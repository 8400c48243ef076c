// A rolling ball pushed by the touch stick's axes while one of four on-screen direction buttons
// is held, stopped dead when none is; it collects objects tagged "Pick Up" and counts them.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/runtime/RunStatic.h"
#include "engine/ui/Text.h"

#include <cstdint>

class PlayerController : public engine::Component {
public:
    /// The first controller that started; later ones do not replace it.
    static inline engine::RunStatic<engine::Ref<PlayerController>> pc;

    float speed = 0; // force per unit of axis input
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Text> winText;
    /// Hold flags of the four direction buttons: 1 while held.
    std::int32_t fwd = 0, bwd = 0, lft = 0, rght = 0;

    // Bound to the press (1) and release (0) of the on-screen buttons.
    void left(std::int32_t l) { lft = l; }
    void right(std::int32_t r) { rght = r; }
    void forward(std::int32_t f) { fwd = f; }
    void backward(std::int32_t b) { bwd = b; }

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::GameObject& other) override;

    static void reflect(engine::ComponentBuilder<PlayerController>& t);

private:
    void SetCountText();

    std::int32_t count = 0; // collected since start
    engine::Ref<engine::Rigidbody> body;
};
