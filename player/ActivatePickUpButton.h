// Shows a button while an object tagged "PickUp" is inside this object's trigger: an entry of
// such an object shows `grab`, any collider leaving the trigger hides it. (The tag is "PickUp";
// the "Pick Up" that the player's own counter collects is another.)
//
// An object switched off or destroyed inside a trigger is no leave for the physics; so that
// taking the item away hides the button too, the object that showed it hides it again when it
// is switched off or gone.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/Button.h"

class ActivatePickUpButton : public engine::Component {
public:
    engine::Ref<engine::Button> grab;

    void onTriggerEnter(engine::GameObject& other) override;
    void onTriggerExit(engine::GameObject& other) override;
    void update() override;

    static void reflect(engine::ComponentBuilder<ActivatePickUpButton>& t);

private:
    void hide();

    engine::Ref<engine::GameObject> shownFor_;
    bool watching_ = false; // shownFor_ was set; a handle that tests false is then gone
};
