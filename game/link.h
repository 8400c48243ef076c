// A button that opens a web address set in the scene (store page, more games, privacy policy).
// Only http and https addresses are opened, never through a shell; an empty one opens nothing.
// Where the C library's link() is declared too, name the class as `class link`.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/registry/RegistryFwd.h"

#include <string>

class link : public engine::Component {
public:
    std::string links; // the web address

    void buttonpressed();

    static void reflect(engine::ComponentBuilder<link>& t);
};
