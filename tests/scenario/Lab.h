// A scene built in code for the runner's tests: a Gadget with fields and methods of every kind
// that logs what reaches it (calls, drags, keys, contacts, notices), buttons, a text, and a
// ticking clock. Scenario text loads it as "Lab"; "Yard" is a second scene.
#pragma once

#include "engine/input/DragHandler.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/registry/Registry.h"
#include "scenario/Parser.h"
#include "scenario/RunOptions.h"

#include <string>
#include <string_view>

namespace test {

class Gadget : public engine::Component, public engine::DragHandler {
public:
    int count = 0;
    float speed = 1.5f;
    std::string label = "idle";
    bool flag = false;
    engine::Vector3 offset;
    engine::Ref<engine::GameObject> target;

    void Bump();
    void Add(int n);
    void Scale(float factor);
    void Say(std::string text);
    void Aim(engine::GameObject* object);
    /// count + n * factor, changing nothing: a getter of several arguments.
    float Blend(int n, float factor) const;

    void start() override;
    void update() override;
    void onTriggerEnter(engine::GameObject& other) override;
    void onTriggerExit(engine::GameObject& other) override;
    void onCollisionEnter(engine::GameObject& other) override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;
    void onBeginDrag(const engine::PointerEventData& data) override;
    void onDrag(const engine::PointerEventData& data) override;
    void onEndDrag(const engine::PointerEventData& data) override;

    static void reflect(engine::ComponentBuilder<Gadget>& t);
};

/// Registers the engine's types and Gadget (once).
void registerLabTypes();
/// Run options whose set-up adds "Lab" and "Yard" to every runtime's scene list.
scenario::RunOptions labOptions();
/// Checks and runs scenario text named `file`; a refusal comes back as a failed outcome whose
/// message starts with "refused: ".
scenario::Outcome runLab(std::string_view text, const std::string& file = "lab.scenario");

} // namespace test
