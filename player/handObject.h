// Switches which one of a list of objects is shown in the hand: the one shown last goes off,
// the chosen one comes on. Scenes bind SetHandObject to buttons or events.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

#include <vector>

class handObject : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> handobject;

    /// Shows handobject[index] in place of the object shown last.
    void SetHandObject(int index);

    static void reflect(engine::ComponentBuilder<handObject>& t);

private:
    engine::Ref<engine::GameObject> prevObject;
};
