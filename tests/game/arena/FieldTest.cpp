/*
 * Tests how the field draws spawn points between its two corner markers. GetRandomSpawnPoint
 * remembers its results and redraws a candidate that is too close to an earlier one, up to five
 * draws, while GetRandomSpawnPoint_2 draws once and remembers nothing. Some tests reseed the
 * shared random stream to count how many draws a call used.
 */
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/platform/Random.h"
#include "game/arena/Field.h"
#include "game/foundation/ObjectUtility.h"
#include "support/GameFixture.h"

namespace {

using Korvo_Project::Field;

class FieldTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContent(Fixture("arena"));
        field = Korvo_Project::ObjectUtility::LoadAndInstantiate<Field>("InGame/Field", nullptr);
        field->Init();
    }
    // Moves the markers without calling Init again, so points already remembered are kept and the
    // next draw uses the new corners.
    void SetCorners(engine::Vector3 a, engine::Vector3 b) {
        field->GetTransform().Find("LeftTop")->SetPosition(a);
        field->GetTransform().Find("RightBottom")->SetPosition(b);
    }
    Field* field = nullptr;
};

TEST_F(FieldTest, PointsLieOnTheFloorInsideTheCornersWhicheverCornerIsLarger) {
    for (int i = 0; i < 500; ++i) {
        for (const engine::Vector3 p : {field->GetRandomSpawnPoint(), field->GetRandomSpawnPoint_2()}) {
            ASSERT_EQ(p.y, 0.f);
            ASSERT_GE(p.x, -10.f);
            ASSERT_LE(p.x, 10.f);
            ASSERT_GE(p.z, -10.f);
            ASSERT_LE(p.z, 10.f);
        }
    }
    SetCorners({3, 5, 2}, {3, -1, 7});  // equal x gives that x exactly; y never matters
    const engine::Vector3 p = field->GetRandomSpawnPoint_2();
    EXPECT_EQ(p.x, 3.f);
    EXPECT_EQ(p.y, 0.f);
}

TEST_F(FieldTest, SpacedPointsAreRememberedAndKeptApartWhereFiveDrawsAllow) {
    for (int i = 0; i < 30; ++i) field->GetRandomSpawnPoint();
    const auto& points = field->AlreadySpawnPoints();
    ASSERT_EQ(points.size(), 30u);
    int tooClose = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Each pair is compared once. The limit is on the squared distance, so points must be
        // about 1.22 units apart.
        for (std::size_t j = 0; j < i; ++j) tooClose += glm::distance2(points[i], points[j]) < 1.5f;
    }
    EXPECT_EQ(tooClose, 0);  // a 20x20 floor has room for thirty

    for (int i = 0; i < 10; ++i) field->GetRandomSpawnPoint_2();
    EXPECT_EQ(field->AlreadySpawnPoints().size(), 30u);  // the plain draw remembers nothing
    // Init also forgets the remembered points.
    field->Init();
    EXPECT_TRUE(field->AlreadySpawnPoints().empty());
}

TEST_F(FieldTest, OnAFloorTooSmallEveryCallDrawsFiveAndStillRemembersTheLast) {
    // The farthest two points here have a squared distance of 0.02, far below 1.5, so once one
    // point is remembered each candidate is too close.
    SetCorners({0, 0, 0}, {0.1f, 0, 0.1f});
    field->GetRandomSpawnPoint();
    // Five candidates per call: each call consumes the random stream like five plain draws.
    engine::Random::Seed(99);
    const engine::Vector3 spaced = field->GetRandomSpawnPoint();
    // Replaying the same seed with plain draws shows which candidate was kept: the fifth.
    engine::Random::Seed(99);
    engine::Vector3 fifth;
    for (int i = 0; i < 5; ++i) fifth = field->GetRandomSpawnPoint_2();
    EXPECT_EQ(spaced, fifth);
    EXPECT_EQ(field->AlreadySpawnPoints().size(), 2u);
}

TEST_F(FieldTest, ASquaredDistanceOfExactlyOnePointFiveIsNotTooClose) {
    // With both corners on one spot, the draw can return nothing but that spot.
    SetCorners({0, 0, 0}, {0, 0, 0});
    field->GetRandomSpawnPoint();  // remembers the origin
    // (0.5, 0, 1.11803401) lies at a float squared distance of exactly 1.5 from
    // the origin, so one draw settles the call.
    SetCorners({0.5f, 0, 1.11803401f}, {0.5f, 0, 1.11803401f});
    engine::Random::Seed(5);
    // A candidate takes two random values, one for x and one for z, even when the corners are
    // equal. The third value is therefore what follows a single candidate; a call that redrew
    // would leave the stream further on.
    engine::Random::Value();
    engine::Random::Value();
    const float afterOneCandidate = engine::Random::Value();
    engine::Random::Seed(5);
    field->GetRandomSpawnPoint();
    EXPECT_EQ(engine::Random::Value(), afterOneCandidate);
    EXPECT_EQ(field->AlreadySpawnPoints().size(), 2u);
}

}  // namespace
