/*
 * Plays tweens on a panel's scale, alpha and number, and on cameras, and checks values, callbacks
 * and handles as time is stepped by hand. A tween belongs to an object: killing or destroying that
 * object ends it, while dropping the Tween handle does not. Handles only refer to a tween, so one
 * whose tween has ended reports inactive and does nothing. Unless auto-kill is turned off, a tween
 * that completes is gone, which several tests confirm through ActiveCount. Without an ease the way
 * is linear, so expected values are plain fractions of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/tween/AlphaTarget.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

// The UI's image, as far as tweens can tell.
class FakeImage : public engine::Component, public engine::AlphaTarget {
public:
    float Alpha() const override { return alpha; }
    void SetAlpha(float value) override { alpha = value; }
    // Makes this component the owner of its fades, so that killing or destroying it takes them
    // along.
    const engine::Object& AlphaOwner() const override { return *this; }
    float alpha = 1.f;
};

class Holder : public engine::Component {
public:
    float value = 0.f;
};

class TweenTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        object = engine::GameObject::Create("Panel");
        transform = &object->GetTransform();
        image = &object->AddComponent<FakeImage>();
        holder = &object->AddComponent<Holder>();
    }

    Tween FloatTween(float to, float duration) {
        // The lambdas copy the holder's pointer and do not touch the fixture. Passing *h as the
        // owner is what ends the tween when the holder goes, before they could use a dead pointer.
        Holder* h = holder;
        return Tweens::Float(*h, [h] { return h->value; }, [h](float v) { h->value = v; }, to, duration);
    }
    float Scale() const { return transform->LocalScale().x; }

    engine::GameObject* object = nullptr;
    engine::Transform* transform = nullptr;
    FakeImage* image = nullptr;
    Holder* holder = nullptr;
};

TEST_F(TweenTest, EveryKindOfTargetGoesFromItsValueAtTheStartToTheEnd) {
    engine::Camera& camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    transform->SetLocalScale(Vector3(1.f));
    image->alpha = 0.f;
    camera.SetOrthographicSize(70.f);
    holder->value = 2.f;
    int completions = 0;
    const auto count = [&completions] { ++completions; };
    const std::vector<Tween> tweens = {
        Tweens::Scale(*transform, Vector3(3.f, 5.f, 1.f), 1.f).OnComplete(count),
        Tweens::Alpha(*image, 1.f, 1.f).OnComplete(count),
        Tweens::OrthographicSize(camera, 10.f, 1.f).OnComplete(count),
        FloatTween(4.f, 1.f).OnComplete(count),
    };
    // Half of the 1 s has passed: 1 to 5 gives 3, 0 to 1 gives 0.5, 70 to 10 gives 40 and 2 to 4
    // gives 3.
    Step(0.25f, 2);
    EXPECT_FLOAT_EQ(transform->LocalScale().y, 3.f);
    EXPECT_FLOAT_EQ(image->alpha, 0.5f);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 40.f);
    EXPECT_FLOAT_EQ(holder->value, 3.f);
    EXPECT_EQ(completions, 0);

    Step(0.3f, 2);  // past the end: the end values are exact
    EXPECT_EQ(transform->LocalScale(), Vector3(3.f, 5.f, 1.f));
    EXPECT_EQ(image->alpha, 1.f);
    EXPECT_EQ(camera.OrthographicSize(), 10.f);
    EXPECT_EQ(holder->value, 4.f);
    EXPECT_EQ(completions, 4);
    for (const Tween& tween : tweens) EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(engine::TweenSystem::Get().ActiveCount(), 0u);
    Step(0.3f);
    EXPECT_EQ(completions, 4);
}

TEST_F(TweenTest, EasesKeepTheirEndsAndShapeTheWayBetween) {
    struct Case {
        Ease ease;
        float progress;
        float expected;
    };
    // OutBack passes its goal on the way: at 0.5 it is already 1.0877, and it settles at 1.
    // OutCirc at 0.5 is the square root of 0.75, about 0.866.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.3f, 0.3f},      {Ease::OutBack, 0.f, 0.f},   {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBack, 1.f, 1.f},       {Ease::OutCirc, 0.f, 0.f},   {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::OutCirc, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::EaseValue(c.ease, c.progress), c.expected, 1e-6f)
            << static_cast<int>(c.ease) << " at " << c.progress;
    }

    // A lobby zoom: 70 down to 10 over 5 s, fast at first.
    engine::Camera& camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera.SetOrthographicSize(70.f);
    Tweens::OrthographicSize(camera, 10.f, 5.f).SetEase(Ease::OutCirc);
    // 2.5 of 5 s is a progress of 0.5, so the size is 70 - 60 * 0.866, about 18.04; linear would
    // give 40.
    RunFor(2.5f, 0.25f);
    EXPECT_NEAR(camera.OrthographicSize(), 70.f - 60.f * 0.8660254f, 1e-3f);
}

TEST_F(TweenTest, PopInsOvershootAndEachCompletionStartsTheNext) {
    std::vector<engine::Transform*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(&engine::GameObject::Create("Item")->GetTransform());
        items.back()->SetLocalScale(Vector3(0.f));
    }
    std::vector<float> peaks(3, 0.f);
    // A std::function, so that the completion callback can call it again by reference. It and
    // items have to outlive the tweens, and the bound check ends the chain at the last item.
    std::function<void(std::size_t)> popIn = [&](std::size_t i) {
        Tweens::Scale(*items[i], 1.f, 0.5f).SetEase(Ease::OutBack).OnComplete([&popIn, i, &items] {
            if (i + 1 < items.size()) popIn(i + 1);
        });
    };
    popIn(0);
    // 120 frames are 2 s: three pops of 0.5 s one after another, with time to spare for the frames
    // between them.
    for (int frame = 0; frame < 120; ++frame) {
        Step(1.f / 60.f);
        for (std::size_t i = 0; i < 3; ++i) peaks[i] = std::max(peaks[i], items[i]->LocalScale().x);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GT(peaks[i], 1.08f) << i;
        EXPECT_EQ(items[i]->LocalScale(), Vector3(1.f)) << i;
    }
}

TEST_F(TweenTest, AKilledPulseNeverCompletesAndStaysWhereItWas) {
    transform->SetLocalScale(Vector3(1.f));
    bool completed = false;
    Tween pulse = Tweens::Scale(*transform, 1.1f, 1.f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    // Loops last 1 s and alternate in direction, so the eleventh rises from 1 to 1.1. A quarter of
    // the way is 1.025; at 10.75 s it is three quarters up, 1.075.
    RunFor(10.25f, 0.25f);  // ten loops and a quarter: on its way up again
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_NEAR(Scale(), 1.025f, 1e-4f);
    Step(0.5f);  // 10.75 s: a quarter back down
    EXPECT_NEAR(Scale(), 1.075f, 1e-4f);

    pulse.Kill();
    const float held = Scale();
    Step(0.5f, 4);
    EXPECT_EQ(Scale(), held);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, APausedBounceRestartsFromItsBeginningAndEndsAtItsStartScale) {
    transform->SetLocalScale(Vector3(1.f));
    int starts = 0;
    int completions = 0;
    // Two loops of 0.07 s make 0.14 s in all, up to 1.2 and back to 1. Auto-kill is off because
    // the same tween is restarted later, and OnStart puts the scale back to 1 for every run.
    Tween bounce = Tweens::Scale(*transform, Vector3(1.2f), 0.07f)
                       .SetAutoKill(false)
                       .OnStart([&] {
                           ++starts;
                           transform->SetLocalScale(Vector3(1.f));
                       })
                       .OnComplete([&] { ++completions; })
                       .SetLoops(2, LoopType::Yoyo)
                       .SetEase(Ease::Linear);
    bounce.Pause();
    Step(0.05f, 5);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(Scale(), 1.f);

    for (int levelUp = 1; levelUp <= 2; ++levelUp) {
        // Restart also lifts the pause. The steps reach 0.035, 0.07 and 0.105 s, which is half way
        // up, the top and half way down; the last goes to 0.155 s, past the end.
        bounce.Restart();
        Step(0.035f);
        EXPECT_EQ(starts, levelUp);
        EXPECT_NEAR(Scale(), 1.1f, 1e-4f);
        Step(0.035f);
        EXPECT_NEAR(Scale(), 1.2f, 1e-4f);
        Step(0.035f);
        EXPECT_NEAR(Scale(), 1.1f, 1e-4f);  // the yoyo loop on its way back
        Step(0.05f);
        EXPECT_EQ(Scale(), 1.f);
        EXPECT_EQ(completions, levelUp);
        EXPECT_TRUE(bounce.IsActive());  // auto-kill off: kept for the next level-up
        EXPECT_TRUE(bounce.IsComplete());
    }

    // A level-up in the middle of a bounce starts it over; it still ends at 1,
    // not at the scale it was interrupted at.
    bounce.Restart();
    Step(0.06f);
    bounce.Restart();
    EXPECT_EQ(Scale(), 1.f);
    Step(0.035f, 6);
    EXPECT_EQ(Scale(), 1.f);
    // Two full runs, the interrupted one and the one after it are four starts; the interrupted run
    // never completed, so three completions.
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(completions, 3);

    bounce.Kill();  // the panel goes
    EXPECT_FALSE(bounce.IsActive());
}

TEST_F(TweenTest, ARestartWaitsOutTheDelayAgainAtTheStartValue) {
    holder->value = 0.f;
    int starts = 0;
    Tween tween = FloatTween(10.f, 1.f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Step(0.25f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(holder->value, 0.f);
    // 0.75 s less the 0.5 s delay is 0.25 s of the run: the part of a frame left after the delay
    // counts, giving 2.5.
    Step(0.5f);  // 0.25 s into its run
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(holder->value, 2.5f);

    tween.Restart();
    EXPECT_EQ(holder->value, 0.f);  // back at the start at once
    Step(0.25f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(holder->value, 0.f);
    holder->value = 7.f;  // someone else moves it during the delay: the start value is still 0
    Step(0.5f);
    EXPECT_EQ(starts, 2);
    // Starting from 7 would give 7.75 here; 2.5 shows the first start value was kept.
    EXPECT_FLOAT_EQ(holder->value, 2.5f);
}

TEST_F(TweenTest, PauseHoldsPlayResumesAndACompleteTweenStaysComplete) {
    holder->value = 0.f;
    // Without this the finished tween would be gone and its handle could not report IsComplete.
    Tween tween = FloatTween(1.f, 1.f).SetAutoKill(false);
    Step(0.25f);
    tween.Pause();
    Step(0.25f, 3);
    EXPECT_FLOAT_EQ(holder->value, 0.25f);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(holder->value, 0.5f);
    Step(0.5f);
    EXPECT_TRUE(tween.IsComplete());
    // Play on a finished tween changes nothing, so the 3 written from outside is not overwritten.
    tween.Play();
    holder->value = 3.f;
    Step(0.25f);
    EXPECT_EQ(holder->value, 3.f);
    EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(TweenTest, AFadeWhoseCompletionStartsTheNextFadeOnTheSameImage) {
    // The screen's fade: kill every tween on the image, set the alpha, fade.
    std::vector<std::string> log;
    std::function<void(float, float)> fade = [&](float from, float to) {
        // Clears any fade still running, which would otherwise go on writing the same alpha.
        Tweens::Kill(*image);
        image->alpha = from;
        // The goal is copied because fade has returned by the time the callback runs; log and fade
        // itself are taken by reference and outlive the tween. Only a fade to 1 starts another,
        // and that one goes to 0, so the chain ends after two.
        Tweens::Alpha(*image, to, 0.9f).OnComplete([&, to] {
            log.push_back("faded to " + std::to_string(static_cast<int>(to)));
            if (to == 1.f) fade(1.f, 0.f);  // the state changes inside the callback
        });
    };
    fade(0.f, 1.f);
    RunFor(0.9f);
    EXPECT_EQ(log, (std::vector<std::string>{"faded to 1"}));
    // The new fade was made inside the stage: it waits for the next frame.
    EXPECT_EQ(image->alpha, 1.f);
    Step();
    EXPECT_LT(image->alpha, 1.f);
    RunFor(0.9f);
    EXPECT_EQ(log, (std::vector<std::string>{"faded to 1", "faded to 0"}));
    EXPECT_EQ(image->alpha, 0.f);
    EXPECT_EQ(engine::TweenSystem::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, ACompletionThatDestroysTheTargetEndsItsOtherTweensSilently) {
    transform->SetLocalScale(Vector3(0.f));
    bool otherCompleted = false;
    // The object goes while the tweens are being stepped, along with the image and the holder, the
    // targets of the two other tweens.
    Tweens::Scale(*transform, 1.f, 0.5f).OnComplete([this] { engine::Destroy(object); });
    Tween other = FloatTween(1.f, 1.f).OnComplete([&] { otherCompleted = true; });
    Tween image_fade = Tweens::Alpha(*image, 0.f, 0.25f).SetLoops(-1);
    const engine::Ref<engine::GameObject> target(object);
    RunFor(0.5f);
    EXPECT_FALSE(target);
    // Another second takes the clock past the 1 s at which the other tween would have completed.
    Step(0.5f, 2);
    EXPECT_FALSE(other.IsActive());
    EXPECT_FALSE(image_fade.IsActive());
    EXPECT_FALSE(otherCompleted);
    EXPECT_EQ(engine::TweenSystem::Get().ActiveCount(), 0u);
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 0);
}

TEST_F(TweenTest, KillingATargetEndsItsTweensAndNoOthers) {
    engine::GameObject* other = engine::GameObject::Create("Other");
    const Tween onTransform = Tweens::Scale(*transform, 2.f, 1.f);
    const Tween onImage = Tweens::Alpha(*image, 0.f, 1.f);
    const Tween onHolder = FloatTween(1.f, 1.f);
    const Tween elsewhere = Tweens::Scale(other->GetTransform(), 2.f, 1.f);

    EXPECT_EQ(Tweens::Kill(*image), 1);
    EXPECT_FALSE(onImage.IsActive());
    EXPECT_TRUE(onTransform.IsActive());
    // The image's tween is already gone, so only the transform's and the holder's are left to
    // count.
    EXPECT_EQ(Tweens::Kill(*object), 2);  // its transform's and its components' tweens
    EXPECT_FALSE(onTransform.IsActive());
    EXPECT_FALSE(onHolder.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
    EXPECT_EQ(Tweens::Kill(*object), 0);
}

TEST_F(TweenTest, AHandleOfAnEndedTweenNeverTouchesALaterOne) {
    Tween empty;
    empty.Pause().Restart().SetDelay(1.f).Kill();  // an empty handle does nothing
    EXPECT_FALSE(empty.IsActive());

    Tween first = FloatTween(1.f, 0.1f);
    Step(0.2f);
    EXPECT_FALSE(first.IsActive());
    Tween second = FloatTween(5.f, 1.f);  // may reuse the first one's slot
    first.Pause();
    first.Kill();
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(first == second);
}

TEST_F(TweenTest, ThrowingCallbacksAndSettersAreReported) {
    engine::ErrorReport::SetQuiet(true);
    bool completed = false;
    const Tween tween = FloatTween(1.f, 0.5f)
                            .OnStart([] { throw std::runtime_error("start failed"); })
                            .OnComplete([&] { completed = true; });
    RunFor(0.5f);
    EXPECT_TRUE(completed);  // a failing start callback does not stop the tween
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 1);

    const Tween broken = Tweens::Float(*holder, [] { return 0.f; }, [](float) { throw std::runtime_error("no"); }, 1.f, 1.f);
    // The first frame throws, is reported and ends the tween; the two further frames add no error,
    // so the total is 2.
    Step(0.1f, 3);
    EXPECT_FALSE(broken.IsActive());  // it would throw every frame
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 2);
    EXPECT_NE(engine::ErrorReport::LastError().find("tween: no"), std::string::npos);
}

// Paused tweens leave the stage's array and come back in their place: the
// stage keeps the order the tweens were made in, whatever paused or resumed.
TEST_F(TweenTest, TweensAdvanceInTheOrderMadeThroughPausesResumesAndRestarts) {
    std::vector<int> order;
    std::vector<Tween> tweens;
    std::vector<Holder*> holders;
    for (int i = 0; i < 6; ++i) {
        Holder* h = &engine::GameObject::Create("Holder")->AddComponent<Holder>();
        holders.push_back(h);
        tweens.push_back(Tweens::Float(
            *h, [h] { return h->value; },
            [h, i, &order](float v) {
                h->value = v;
                order.push_back(i);
            },
            1.f, 10.f));
    }
    tweens[4].SetAutoKill(false);
    Step(0.1f);
    tweens[1].Pause();
    tweens[3].Pause();
    // Overwriting the handle would not end its tween, so it is killed first. The replacement is
    // made last and comes after 5, although its handle sits at index 4 here.
    tweens[4].Kill();
    tweens[4] = Tweens::Float(
        *holders[4], [] { return 0.f; }, [&order](float) { order.push_back(40); }, 1.f, 10.f);
    Step(0.1f);
    tweens[3].Play();
    tweens[1].Restart();
    // Cleared after Play and Restart, so only the next frame's calls are compared and nothing a
    // restart itself writes gets in.
    order.clear();
    Step(0.1f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 5, 40}));
    EXPECT_FLOAT_EQ(holders[1]->value, 0.01f);  // restarted from its start value
    EXPECT_FLOAT_EQ(holders[3]->value, 0.02f);  // held for one frame of three
}

// Tween code runs while the records move under it: a callback that makes many
// tweens, one that kills its own tween, a setter that kills its own tween.
TEST_F(TweenTest, CallbacksThatMakeTweensOrKillTheirOwnStayCorrect) {
    std::vector<Tween> made;
    int completions = 0;
    const std::string label = "a capture that outlives a move of the tween records";
    std::string seen;
    // Declared first so that the callback can capture it by reference; it reads the handle only
    // when it runs, after the assignment.
    Tween self;
    self = FloatTween(1.f, 0.1f).OnStart([&, label] {
        // Five hundred new tweens can move the records while this callback still runs; reading its
        // own copy of the label afterwards shows that the capture survived.
        for (int i = 0; i < 500; ++i) made.push_back(Tweens::Scale(*transform, 2.f, 1.f));
        seen = label;
        self.Kill();
    });
    self.OnComplete([&] { ++completions; });
    Tween killedBySetter;
    // A duration of 0 would finish on the first step, but the setter kills the tween first, so its
    // completion must not be called.
    killedBySetter = Tweens::Float(
        *holder, [] { return 0.f; }, [&](float) { killedBySetter.Kill(); }, 1.f, 0.f);
    killedBySetter.OnComplete([&] { ++completions; });
    Step(0.05f);
    EXPECT_EQ(seen, label);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(killedBySetter.IsActive());
    EXPECT_EQ(made.size(), 500u);
    EXPECT_TRUE(made.back().IsPlaying());
    RunFor(1.f);
    EXPECT_EQ(completions, 0) << "a killed tween never completes";
    EXPECT_FLOAT_EQ(Scale(), 2.f);
    EXPECT_EQ(engine::TweenSystem::Get().ActiveCount(), 0u);
}

}  // namespace
