// Finding the offer panel's component behind the hub's RewardPanel object.
#include "services/RewardPanelAdapter.h"

#include "engine/object/GameObject.h"

RewardPanelAdapter* findRewardPanelAdapter(const engine::GameObject& panelObject) {
    for (auto& component : panelObject.components())
        if (auto* adapter = dynamic_cast<RewardPanelAdapter*>(component.get())) return adapter;
    return nullptr;
}
