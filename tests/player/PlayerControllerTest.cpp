// The rolling ball: pushed along the stick's axes only while a direction button is held,
// stopped dead when none is, collecting "Pick Up" objects to the win message at twelve.
#include "player/PlayerController.h"

#include "MovementWorld.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using engine::Input;
using engine::Vector3;

namespace {

class Ball : public ::testing::Test, protected test::MovementWorld {
protected:
    Ball() {
        floor();
        auto& o = make("Ball", {0, 0.5f, 0});
        o.addComponent<engine::SphereCollider>().setRadius(0.5f);
        body = &o.addComponent<engine::Rigidbody>();
        ball = &o.addComponent<PlayerController>();
        ball->speed = 10;
        auto& ui = make("Canvas");
        count = &make("Count", {}, &ui).addComponent<engine::Text>();
        win = &make("Win", {}, &ui).addComponent<engine::Text>();
        win->setText("left over");
        ball->countText = count;
        ball->winText = win;
        frames(1);
    }
    /// A trigger tagged `tag` over the ball, which enters it at the next physics step.
    engine::GameObject& pickup(const char* tag = "Pick Up") {
        auto& p = make("Cube", body->transform().position());
        p.setTag(tag);
        auto& c = p.addComponent<engine::BoxCollider>();
        c.setSize({0.5f, 0.5f, 0.5f});
        c.setIsTrigger(true);
        return p;
    }

    engine::Rigidbody* body = nullptr;
    PlayerController* ball = nullptr;
    engine::Text *count = nullptr, *win = nullptr;
};

TEST_F(Ball, StartsCountingFromZeroAndIsTheFirstController) {
    EXPECT_EQ(count->text(), "Count: 0");
    EXPECT_EQ(win->text(), "");
    EXPECT_EQ(PlayerController::pc.get().get(), ball);
    // A second ball does not take its place.
    auto& other = make("Other", {5, 0.5f, 0});
    other.addComponent<engine::Rigidbody>();
    other.addComponent<PlayerController>();
    frames(1);
    EXPECT_EQ(PlayerController::pc.get().get(), ball);
}

TEST_F(Ball, PushesAlongTheAxesOnlyWhileAButtonIsHeld) {
    // The axes alone do nothing: no button, no push (and the ball is held still).
    Input::setAxis("Horizontal", 1);
    frames(10);
    EXPECT_NEAR(body->velocity().x, 0, 1e-4f);
    // Holding any button lets the axes push; a positive "Horizontal" pushes towards -x.
    ball->right(1);
    frames(10);
    EXPECT_LT(body->velocity().x, -0.5f);
    EXPECT_LT(body->transform().position().x, -0.05f);
    Input::setAxis("Horizontal", 0);
    Input::setAxis("Vertical", 1);
    ball->right(0);
    ball->backward(1); // which button it is does not matter: the axes steer
    frames(10);
    EXPECT_GT(body->velocity().z, 0.5f);
}

TEST_F(Ball, HeldButtonWithTheAxesAtZeroLetsItRollOn) {
    ball->forward(1);
    body->setVelocity({3, 0, 0});
    frames(10);
    EXPECT_GT(body->velocity().x, 2.0f);
    EXPECT_GT(body->transform().position().x, 0.4f);
}

TEST_F(Ball, ReleasingEveryButtonStopsItDeadInTheAirToo) {
    body->transform().setPosition({0, 5, 0});
    ball->left(1);
    body->setVelocity({4, 3, -2});
    frames(3);
    ASSERT_GT(body->transform().position().y, 5.0f);
    ball->left(0);
    frames(1);
    // Zeroed before the step: what is left is one step of gravity.
    Vector3 v = body->velocity();
    EXPECT_NEAR(v.x, 0, 1e-4f);
    EXPECT_NEAR(v.z, 0, 1e-4f);
    EXPECT_LE(std::fabs(v.y), 9.81f * 0.02f + 1e-3f);
    // Held in the air: each step it starts from rest again, so it sinks by one step of gravity
    // a step instead of falling.
    Vector3 at = body->transform().position();
    frames(10);
    Vector3 moved = body->transform().position() - at;
    EXPECT_NEAR(moved.x, 0, 1e-4f);
    EXPECT_NEAR(moved.z, 0, 1e-4f);
    EXPECT_LE(-moved.y, 10 * 9.81f * 0.02f * 0.02f + 1e-3f);
}

TEST_F(Ball, CollectsPickUpsAndWinsAtTwelve) {
    auto& other = pickup("Untagged");
    frames(2);
    EXPECT_TRUE(other.activeSelf());
    EXPECT_EQ(count->text(), "Count: 0");
    for (int n = 1; n <= 11; ++n) {
        auto& p = pickup();
        frames(2);
        ASSERT_FALSE(p.activeSelf()) << n;
    }
    EXPECT_EQ(count->text(), "Count: 11");
    EXPECT_EQ(win->text(), "");
    pickup();
    frames(2);
    EXPECT_EQ(count->text(), "Count: 12");
    EXPECT_EQ(win->text(), "You Win!");
    pickup();
    frames(2);
    EXPECT_EQ(count->text(), "Count: 13");
    EXPECT_EQ(win->text(), "You Win!");
}

TEST(BallData, WithoutABodyItSaysSoOnceAndTheRestRuns) {
    test::MovementWorld w;
    auto& o = w.make("Ball");
    auto& ball = o.addComponent<PlayerController>();
    auto& text = w.make("Count").addComponent<engine::Text>();
    ball.countText = &text;
    ball.forward(1);
    w.frames(20);
    EXPECT_EQ(w.errors(), 1);
    EXPECT_TRUE(w.log.contains("Ball (PlayerController): no Rigidbody on the ball"));
    EXPECT_EQ(text.text(), "Count: 0");
}

} // namespace
