// A body: makes its object's colliders move as one. Dynamic bodies are moved by the physics
// step (gravity, forces, contacts) and write their place back to the transform; kinematic ones
// follow their transform as game code moves it and push dynamic bodies out of the way.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Component.h"

#include <cstdint>

namespace engine {

template <class T> class ComponentBuilder;
class PhysicsWorld;
namespace detail {
struct BodyEntry;
}

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    /// A copy (template instance) has the settings, not the world-side state.
    Rigidbody(const Rigidbody& o)
        : Component(o), mass_(o.mass_), isKinematic_(o.isKinematic_), useGravity_(o.useGravity_),
          freezeRotation_(o.freezeRotation_), constantForce_(o.constantForce_),
          velocity_(o.velocity_) {}
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    /// Keeps the body upright: contacts and forces do not turn it.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);
    /// A force pushed on the body in every physics step, on top of gravity.
    Vector3 constantForce() const { return constantForce_; }
    void setConstantForce(Vector3 force) { constantForce_ = force; }

    /// World velocity in units per second (zero for a kinematic body).
    Vector3 velocity() const;
    void setVelocity(Vector3 velocity);
    /// A continuous force for the coming physics step only (call it in fixedUpdate each step).
    void addForce(Vector3 force);
    /// Bodies at rest fall asleep and cost nothing; forces, velocity and contacts wake them.
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;

    static void reflect(ComponentBuilder<Rigidbody>& t);

private:
    friend class PhysicsWorld;

    void changed();

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    Vector3 constantForce_;
    // The starting velocity until the body is in the world, then the world's.
    Vector3 velocity_;
    Vector3 pendingForce_;
    detail::BodyEntry* entry_ = nullptr;
    std::uint32_t physicsId_ = 0;
};

} // namespace engine
