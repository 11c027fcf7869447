// A load still in flight when class-level state is reset is cancelled, so
// nothing waits on it (and nothing it holds outlives the reset).
#include <gtest/gtest.h>

#include "engine/assets/asset_reference.h"
#include "engine/core/process_state.h"
#include "tests/support/game_fixture.h"

namespace {

class AssetReferenceReset : public testing_support::GameFixture {};

TEST_F(AssetReferenceReset, ALoadInFlightIsCancelledByAReset) {
  auto sprite = engine::AssetReference("sprites/none.png").LoadSpriteAsync();
  auto copy = engine::AssetReference("no-such-template").InstantiateAsync(nullptr);
  ASSERT_FALSE(sprite.IsCompleted());
  engine::ProcessState::ResetAll();
  EXPECT_TRUE(sprite.IsCanceled());
  Step();
  EXPECT_FALSE(copy.IsCompletedSuccessfully());
}

}  // namespace
