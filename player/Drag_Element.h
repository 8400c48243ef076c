// An interface item the finger drags onto its place (a piece of clothing onto the baby): it
// follows the pointer over the canvas, vanishes into its target area once it reaches it, and
// otherwise goes back to where it started when let go. While it overlaps the target during a
// drag it invokes OtherFunctions every frame (the level's task report is bound there).
#pragma once

#include "engine/input/DragHandler.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/EventList.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class Drag_Element : public engine::Component, public engine::DragHandler {
public:
    /// The item has reached its target; it is never cleared.
    bool inTrigger = false;
    /// True: reaching the target neither hides the item nor keeps it there.
    bool dress_trig = false;
    engine::Ref<engine::BoxCollider2D> m_Collider;
    engine::Ref<engine::BoxCollider2D> Container;
    engine::EventList OtherFunctions;

    /// One movement of a drag: the item goes under the pointer.
    void DragHandler(const engine::PointerEventData& data);
    /// The end of a drag.
    void OnDropHandler();

    void start() override;
    void update() override;
    void onDrag(const engine::PointerEventData& data) override;
    void onEndDrag(const engine::PointerEventData& data) override;

    static void reflect(engine::ComponentBuilder<Drag_Element>& t);

private:
    engine::Ref<engine::Canvas> canvas; // set in the scene
    engine::Vector3 pos;                // anchored position at start, z 0
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Image> m_Item;
    bool drop = false;
};
