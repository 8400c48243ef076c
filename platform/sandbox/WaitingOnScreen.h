// What a sandbox has put on screen and not finished yet (consent forms, review flows), each
// with what its answer needs. Those shown with a person at the screen wait for the person's
// choice; the others are answered by the sandbox's own timing and are listed only so that a
// front-end can draw them. Not locked itself: the owning sandbox holds its own lock around it.
#pragma once

#include "platform/sandbox/SandboxScreen.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace platform::detail {

template <class Payload> class WaitingOnScreen {
public:
    /// Puts one on screen; returns its id.
    ScreenId add(bool byPerson, Payload payload) {
        ScreenId id = nextId_++;
        items_.push_back({id, byPerson, false, std::move(payload)});
        return id;
    }
    /// Takes it off the screen (its answer has arrived).
    void remove(ScreenId id) {
        std::erase_if(items_, [id](const Item& i) { return i.id == id; });
    }
    /// The person chose: hands over the payload once, and the screen no longer lists it.
    /// None when it is not there, not the person's, or already chosen.
    std::optional<Payload> choose(ScreenId id) {
        auto it = std::find_if(items_.begin(), items_.end(),
                               [id](const Item& i) { return i.id == id && i.byPerson; });
        if (it == items_.end() || it->chosen) return std::nullopt;
        it->chosen = true;
        return std::move(it->payload);
    }
    /// The ids still waiting for the person.
    std::vector<ScreenId> waitingForPerson() const {
        std::vector<ScreenId> out;
        for (const Item& i : items_)
            if (i.byPerson && !i.chosen) out.push_back(i.id);
        return out;
    }
    /// Views ({id, byPerson}) of what the screen shows, in the order shown.
    template <class View> std::vector<View> shown() const {
        std::vector<View> out;
        for (const Item& i : items_)
            if (!i.chosen) out.push_back(View{i.id, i.byPerson});
        return out;
    }

private:
    struct Item {
        ScreenId id;
        bool byPerson;
        bool chosen;
        Payload payload;
    };
    std::vector<Item> items_;
    ScreenId nextId_ = 1;
};

} // namespace platform::detail
