#include "player/PlayerController.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/registry/Registry.h"

#include <string>

namespace {
constexpr int kToWin = 12;
}

void PlayerController::start() {
    if (!pc.get()) pc = engine::Ref<PlayerController>(this);
    body = engine::Ref<engine::Rigidbody>(gameObject().getComponent<engine::Rigidbody>());
    if (!body)
        engine::Log::error(describe() +
                           ": no Rigidbody on the ball, so it cannot roll; add one to its object");
    count = 0;
    SetCountText();
    if (engine::Text* t = winText.get()) t->setText("");
}

// The buttons only switch the push on; its direction comes from the stick's axes, the
// horizontal one applied negated (a positive "Horizontal" pushes towards -x).
void PlayerController::fixedUpdate() {
    engine::Rigidbody* b = body.get();
    if (!b) return;
    if (fwd == 1 || bwd == 1 || lft == 1 || rght == 1) {
        float h = engine::Input::getAxis("Horizontal");
        float v = engine::Input::getAxis("Vertical");
        b->addForce({-h * speed, 0, v * speed});
    } else {
        // Every button released: the ball stops dead, in the air too.
        b->setVelocity({0, 0, 0});
    }
}

void PlayerController::onTriggerEnter(engine::GameObject& other) {
    if (!other.compareTag("Pick Up")) return;
    other.setActive(false);
    ++count;
    SetCountText();
}

void PlayerController::SetCountText() {
    if (engine::Text* t = countText.get()) t->setText("Count: " + std::to_string(count));
    // The win message stays once shown.
    if (count >= kToWin)
        if (engine::Text* t = winText.get()) t->setText("You Win!");
}

void PlayerController::reflect(engine::ComponentBuilder<PlayerController>& t) {
    CRINDLE_FIELD(t, speed);
    CRINDLE_FIELD(t, countText);
    CRINDLE_FIELD(t, winText);
    CRINDLE_FIELD(t, fwd);
    CRINDLE_FIELD(t, bwd);
    CRINDLE_FIELD(t, lft);
    CRINDLE_FIELD(t, rght);
    CRINDLE_METHOD(t, left);
    CRINDLE_METHOD(t, right);
    CRINDLE_METHOD(t, forward);
    CRINDLE_METHOD(t, backward);
}
