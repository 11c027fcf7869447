// The puzzle board: the deal, placing and swapping with the slot-and-piece
// invariant after every step, locking and its tint, and the pointer on a
// piece (pick up, drag over the slot's plane, release).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/minigames/chose_game_script.h"
#include "game/minigames/puzzle_game.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::ChoseGameScript;
using game::PuzzleGame;
using game::PuzzlePiece;
using game::PuzzleSlot;

// A board of `slots` places in a row, two units apart, facing a camera ten
// units in front; piece i (named "a", "b", ...) belongs on slot i and starts
// on it. The board is inactive until Activate.
class PuzzleTest : public testing_support::GameFixture {
 protected:
  void Build(int count) {
    // A fixed seed makes the deals repeat from run to run, so the tallies checked in PuzzleDeals
    // cannot pass one time and fail the next.
    engine::Random::InitState(26);
    GameObject& eye = GameObject::Create("Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition(Vector3(0, 0, -10));
    camera_ = &eye.AddComponent<engine::Camera>();
    chooser_ = &GameObject::Create("Chooser").AddComponent<ChoseGameScript>();
    root_ = &GameObject::Create("Board");
    // Switched off before the component goes on, so the board does not become the instance or deal
    // while its chooser, slots and pieces are still being filled in. Activate ends that phase.
    root_->SetActive(false);
    board_ = &root_->AddComponent<PuzzleGame>();
    board_->choseGameManager = chooser_;
    for (int i = 0; i < count; ++i) {
      GameObject& place = GameObject::Create("Slot " + std::to_string(i));
      place.transform().SetParent(&root_->transform(), false);
      // Centres the row on x = 0: three slots stand at -2, 0 and 2, two slots at -1 and 1. The
      // drop points in the tests are written against these numbers.
      place.transform().SetLocalPosition(Vector3((i - (count - 1) / 2.0f) * 2, 0, 0));
      place.transform().SetLocalEulerAngles(Vector3(0, 180, 0));  // facing the camera
      auto& slot = place.AddComponent<PuzzleSlot>();
      GameObject& object = GameObject::Create(std::string(1, static_cast<char>('a' + i)));
      object.transform().SetParent(&place.transform(), false);
      auto& renderer = object.AddComponent<engine::MeshRenderer>();
      renderer.mesh = engine::Mesh::Primitive(engine::PrimitiveType::Cube);
      // Locking recolours the second material, so a piece needs two for its tint to show. Both
      // start at kBase, the colour Tinted compares with.
      renderer.SetSharedMaterials(
          {engine::Material::Create(kBase), engine::Material::Create(kBase)});
      object.AddComponent<engine::BoxCollider>();
      auto& piece = object.AddComponent<PuzzlePiece>();
      piece.correctSlot = slot;
      // currentSlot and the slot's currentPiece are the two ends of one link and have to be set
      // together; correctSlot is the piece's home and takes no part in that link.
      piece.currentSlot = slot;
      slot.currentPiece = piece;
      // The board and the fixture hold separate lists, so a test can empty board_->slots and still
      // lay out and check the pieces through slots_.
      board_->slots.push_back(slot);
      slots_.push_back(&slot);
      pieces_.push_back(&piece);
    }
  }
  // The chooser's activation and the first frame, which deals.
  void Activate() {
    root_->SetActive(true);
    Step();
  }

  // Lays the pieces out by hand: arrangement[i] is the piece on slot i
  // ("bca": b on the first slot), or '-' for none.
  void Arrange(const std::string& arrangement, const std::string& locked = "") {
    // Both ends of the old links go before any piece is snapped. Otherwise a piece left out of the
    // arrangement, such as c in "ab-", would still claim a slot.
    for (auto* slot : slots_) slot->currentPiece.Reset();
    for (auto* piece : pieces_) {
      piece->currentSlot.Reset();
      piece->isLocked = locked.find(piece->name()) != std::string::npos;
    }
    for (size_t i = 0; i < arrangement.size(); ++i)
      if (arrangement[i] != '-') Piece(arrangement[i]).SnapToSlot(slots_[i]);
    ExpectInvariant();
  }
  std::string Arrangement() const {
    std::string out;
    for (auto* slot : slots_) out += slot->currentPiece ? slot->currentPiece->name() : "-";
    return out;
  }
  std::string Locked() const {
    std::string out;
    for (auto* piece : pieces_)
      if (piece->isLocked) out += piece->name();
    return out;
  }
  // Reads the second material's colour, not the lock flag, so a piece locked through Arrange,
  // which sets the flag alone, does not show up here.
  std::string Tinted() {
    std::string out;
    for (auto* piece : pieces_)
      if (piece->pieceRenderer && piece->pieceRenderer->materials()[1]->color != kBase)
        out += piece->name();
    return out;
  }
  // Names map to positions by letter, 'a' to 0 and 'c' to 2, so the name must be one of the
  // letters Build handed out for its count.
  PuzzlePiece& Piece(char name) { return *pieces_[name - 'a']; }

  // A slot's currentPiece and that piece's currentSlot point at each other,
  // each piece lies on one slot at most, and a piece sits on its slot (all
  // but `unseated`, left where it was dropped).
  void ExpectInvariant(const PuzzlePiece* unseated = nullptr) const {
    for (auto* slot : slots_) {
      // An empty slot is a legal state, as on a board short of a piece; the link is checked from
      // the slot's side here and from the piece's side below.
      if (!slot->currentPiece) continue;
      EXPECT_EQ(slot->currentPiece->currentSlot.get(), slot) << slot->name();
    }
    for (auto* piece : pieces_) {
      int on = 0;
      // Adds one for each slot that claims the piece: 0 for a piece lying nowhere, 1 for a placed
      // one, 2 if a swap forgot to clear the slot it left.
      for (auto* slot : slots_) on += slot->currentPiece.get() == piece;
      EXPECT_LE(on, 1) << piece->name();
      if (!piece->currentSlot) continue;
      EXPECT_EQ(piece->currentSlot->currentPiece.get(), piece) << piece->name();
      EXPECT_EQ(piece->transform().parent(), &piece->currentSlot->transform()) << piece->name();
      // A piece in mid-drag is still linked and parented to its slot but floats away from it, so
      // the position is compared for resting pieces alone.
      if (!piece->isDragging && piece != unseated) {
        EXPECT_EQ(piece->transform().position(), piece->currentSlot->transform().position())
            << piece->name();
      }
    }
  }

  // Where the screen shows a world point.
  Vector2 OnScreen(Vector3 world) const {
    // Pointer positions come from the same camera the pieces use, so the tests can name world
    // points and need not know how these project to pixels.
    const Vector3 s = camera_->WorldToScreenPoint(world);
    return Vector2(s.x, s.y);
  }

  static constexpr Color kBase{0.2f, 0.4f, 0.6f, 1};
  engine::Camera* camera_ = nullptr;
  ChoseGameScript* chooser_ = nullptr;
  GameObject* root_ = nullptr;
  PuzzleGame* board_ = nullptr;
  std::vector<PuzzleSlot*> slots_;
  std::vector<PuzzlePiece*> pieces_;
};

TEST_F(PuzzleTest, TheLastBoardMadeIsTheInstanceAndItDealsBeforeItsFirstFrame) {
  Build(3);
  EXPECT_FALSE(PuzzleGame::Instance) << "not created until activated";
  Activate();
  EXPECT_EQ(PuzzleGame::Instance.get(), board_);
  ExpectInvariant();
  EXPECT_EQ(Locked(), "");
  // Made on an active object, this board takes over as the instance at once, with no frame in
  // between.
  auto& other = GameObject::Create("Other board").AddComponent<PuzzleGame>();
  EXPECT_EQ(PuzzleGame::Instance.get(), &other);
  engine::Destroy(other.gameObject());
  // Destruction shows after the next step. The instance then reads as empty and does not fall back
  // to the first board, though that one is still there.
  Step();
  EXPECT_FALSE(PuzzleGame::Instance) << "a destroyed board counts as none";
}

// The parameter is the number of slots, and of pieces, on the board.
class PuzzleDeals : public PuzzleTest, public ::testing::WithParamInterface<int> {};

TEST_P(PuzzleDeals, EveryOrderIsEquallyLikelyAndNothingLocks) {
  const int count = GetParam();
  // The factorial of the count for the two values used, 2 and 3. Another board size needs its own
  // number here, such as 24 for four pieces.
  const int orders = count == 2 ? 2 : 6;
  Build(count);
  Activate();
  std::map<std::string, int> deals;
  const int kDeals = 3000;
  for (int i = 0; i < kDeals; ++i) {
    // Each deal starts from the layout the previous one left, so the tally also shows that the old
    // order does not carry over into the new one.
    board_->ShufflePuzzle();
    ++deals[Arrangement()];
    ExpectInvariant();
    // Stops at the first broken deal; otherwise one fault would be reported up to 3000 times.
    if (HasFailure()) return;
  }
  // The loop below visits just the orders that turned up, so a missing order is caught by this
  // count. With three pieces each order is expected 500 times, with two 1500 times, and the margin
  // of 150 is over five standard deviations in both cases.
  EXPECT_EQ(deals.size(), static_cast<size_t>(orders));
  for (const auto& [order, n] : deals) EXPECT_NEAR(n, kDeals / orders, 150) << order;
  EXPECT_EQ(Locked(), "") << "not even a piece dealt onto its own slot";
  EXPECT_EQ(Tinted(), "");
  EXPECT_FALSE(ChoseGameScript::won) << "a deal is no placement";
}

INSTANTIATE_TEST_SUITE_P(Puzzle, PuzzleDeals, ::testing::Values(2, 3));

TEST_F(PuzzleTest, ASlotWithoutAPieceLeavesTheLastSlotEmptyAndTheBoardUnsolvable) {
  Build(3);
  // Both ends are cut before activation, because the first deal works from the pieces it finds on
  // the slots. Two pieces are then dealt to the first two slots.
  slots_[1]->currentPiece.Reset();
  pieces_[1]->currentSlot.Reset();
  Activate();
  EXPECT_EQ(Arrangement().substr(2), "-");
  ExpectInvariant();
  // Even with both remaining pieces home the board is not solved.
  Arrange("a-c");
  board_->PlacePiece(&Piece('a'));
  board_->PlacePiece(&Piece('c'));
  EXPECT_EQ(Locked(), "ac");
  EXPECT_FALSE(ChoseGameScript::won);
}

// One drop: the pieces as they lie, the piece dropped and the slot it is
// dropped nearest to (or a world point), and the outcome.
struct DropCase {
  const char* what;
  const char* before;
  const char* locked;
  char piece;
  Vector3 at;  // world point of the drop; the slots stand at x = -2, 0, 2
  const char* after;
  // Letters in the order a, b, c, as Locked() lists them, and beginning with those of `locked`.
  const char* lockedAfter;
  bool solved;
  bool unseated = false;  // a locked piece is left where it was dropped
};

// GoogleTest finds this by its parameter type when it prints a failing case, so it has to stay in
// the same namespace as DropCase.
void PrintTo(const DropCase& c, std::ostream* os) {
  *os << c.what;
}

class PuzzleDrops : public PuzzleTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(PuzzleDrops, PlaceSwapOrReturnAndKeepTheInvariant) {
  const DropCase& c = GetParam();
  Build(3);
  Activate();
  Arrange(c.before, c.locked);
  PuzzlePiece& piece = Piece(c.piece);
  // Comes after Arrange, which seats the piece on its slot, and before PlacePiece, which picks the
  // slot from where the piece stands.
  piece.transform().SetPosition(c.at);
  board_->PlacePiece(&piece);
  ExpectInvariant(c.unseated ? &piece : nullptr);
  EXPECT_EQ(Arrangement(), c.after);
  EXPECT_EQ(Locked(), c.lockedAfter);
  // Cuts the letters locked beforehand off the front, leaving those the drop locked: "c" before
  // and "c" after gives "", while "" before and "b" after gives "b". A new case must keep the old
  // letters first for this to work.
  EXPECT_EQ(Tinted(), std::string(c.lockedAfter).substr(std::string(c.locked).size()))
      << "only locking by a drop tints";
  EXPECT_EQ(ChoseGameScript::won, c.solved);
  EXPECT_EQ(log_.Contains("🎉 Puzzle Solved!"), c.solved);
}

// First row traced: "bca" has b on slot 0 and c on slot 1. A drop at x = 0 is nearest to slot 1,
// so b and c change places, giving "cba"; b is home and locks, while a and c are not, so the board
// is unsolved. The second row shows that solving depends on where the pieces lie and not on their
// locks: b gets home by the swap, stays unlocked and still counts.
INSTANTIATE_TEST_SUITE_P(
    Puzzle, PuzzleDrops,
    ::testing::Values(
        DropCase{
            "onto its own slot, swapping", "bca", "", 'b', {0, 0.3f, -0.3f}, "cba", "b", false},
        DropCase{"a swap takes the occupant home unlocked and solves",
                 "acb",
                 "",
                 'c',
                 {2, 0, 0},
                 "abc",
                 "c",
                 true},
        DropCase{"onto another's slot, swapping", "bca", "", 'b', {2, 0, 0}, "acb", "", false},
        DropCase{
            "onto a locked piece, returning", "bac", "c", 'a', {1.9f, 0, 0}, "bac", "c", false},
        DropCase{"back on its own current slot, which is its own",
                 "abc",
                 "",
                 'a',
                 {-2, 0.2f, 0},
                 "abc",
                 "a",
                 true},
        DropCase{"back on its current slot, which is not its own",
                 "bac",
                 "",
                 'b',
                 {-2, 0, 0},
                 "bac",
                 "",
                 false},
        DropCase{"far away, onto the nearest slot", "cab", "", 'a', {50, 9, 0}, "cba", "", false},
        DropCase{"halfway, onto the earlier slot", "cba", "", 'a', {-1, 0, 0}, "abc", "a", true},
        DropCase{"a piece on no slot swaps with nothing",
                 "ab-",
                 "",
                 'c',
                 {-2, 0, 0},
                 "ab-",
                 "",
                 false,
                 true},
        DropCase{"a locked piece swaps with nothing",
                 "bac",
                 "ac",
                 'a',
                 {-1.5f, 0, 0},
                 "bac",
                 "ac",
                 false,
                 true}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(PuzzleTest, AlwaysOnTheNearestSlotWithTiesToTheEarlierOne) {
  Build(3);
  Activate();
  struct Case {
    Vector3 at;
    int slot;
  };
  // The slots differ in x alone, so y and z add the same to each distance. At x = -0.99 slot 0 is
  // 1.01 away and slot 1 is 0.99 away; at (1, 5, 5) slots 1 and 2 tie and the earlier one wins.
  const Case cases[] = {{{-2, 0, 0}, 0},    {{-1, 0, 0}, 0},   {{-0.99f, 0, 0}, 1}, {{1, 5, 5}, 1},
                        {{1.01f, 0, 0}, 2}, {{-9, -9, -9}, 0}, {{0, 0, -3}, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(board_->GetClosestSlot(c.at), slots_[c.slot]) << c.at.x << "," << c.at.y;
  board_->slots.clear();
  EXPECT_EQ(board_->GetClosestSlot(Vector3()), nullptr);
  // With no slot at all a dropped piece goes back onto its own slot.
  Arrange("abc");
  Piece('b').transform().SetPosition(Vector3(4, 4, 4));
  board_->PlacePiece(&Piece('b'));
  ExpectInvariant();
  // The piece is home, yet it was sent back and not placed, so it does not lock.
  EXPECT_EQ(Locked(), "");
}

TEST_F(PuzzleTest, ASnappedPieceKeepsItsLocalPoseSoItTurnsAndScalesWithItsSlot) {
  Build(3);
  Activate();
  Arrange("abc");
  engine::Transform& turned = slots_[2]->transform();
  turned.SetLocalEulerAngles(Vector3(0, 180, 90));
  turned.SetLocalScale(Vector3(2, 2, 2));
  PuzzlePiece& a = Piece('a');
  // Half size on a slot of double size: the local scale stays 0.5 and the world scale comes to 0.5
  // * 2 = 1, as checked below.
  a.transform().SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
  a.transform().SetPosition(Vector3(2, 0.1f, 0));
  board_->PlacePiece(&a);
  ExpectInvariant();
  EXPECT_EQ(Arrangement(), "cba");
  EXPECT_EQ(a.transform().localEulerAngles(), Vector3());
  EXPECT_EQ(a.transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(a.transform().up(), turned.up()) << "turned with its slot";
  EXPECT_EQ(a.transform().lossyScale(), Vector3(1, 1, 1));
  EXPECT_EQ(a.transform().position(), turned.position());
}

TEST_F(PuzzleTest, LockingTintsTheSecondMaterialTowardsTheCorrectColour) {
  struct Case {
    Color base;
    Color correct;
    float strength;
    Color tinted;
  };
  // The expected colour is base + (correct - base) * strength, alpha included, with the strength
  // held to 0..1. In the second row green is 0.4 + 0.6 * 0.35 = 0.61 and alpha is 0.5 + 0.5 * 0.35
  // = 0.675; strength 1.5 gives the correct colour itself and -1 the base.
  const Case cases[] = {
      {{1, 0, 0, 1}, {0, 1, 0, 1}, 0.35f, {0.65f, 0.35f, 0, 1}},
      {{0.2f, 0.4f, 0.6f, 0.5f}, {0, 1, 0, 1}, 0.35f, {0.13f, 0.61f, 0.39f, 0.675f}},
      {{0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 0}, 0.5f, {0.6f, 0.7f, 0.8f, 0.5f}},
      {{0.2f, 0.4f, 0.6f, 1}, {0, 1, 0, 1}, 1.5f, {0, 1, 0, 1}},
      {{0.2f, 0.4f, 0.6f, 1}, {0, 1, 0, 1}, -1, {0.2f, 0.4f, 0.6f, 1}},
  };
  Build(3);
  Activate();
  for (const auto& c : cases) {
    auto& renderer = *Piece('a').pieceRenderer;
    // The second material starts with a default colour, not the row's base, so a match shows that
    // the tint is mixed from the first material and written to the second.
    renderer.SetSharedMaterials({engine::Material::Create(c.base), engine::Material::Create()});
    Piece('a').correctColor = c.correct;
    Piece('a').tintStrength = c.strength;
    // The same piece is locked again on each row, so LockInPlace must recolour a piece that
    // already carries the flag.
    Piece('a').LockInPlace();
    EXPECT_TRUE(Piece('a').isLocked);
    const Color got = renderer.materials()[1]->color;
    EXPECT_NEAR(got.r, c.tinted.r, 1e-5);
    EXPECT_NEAR(got.g, c.tinted.g, 1e-5);
    EXPECT_NEAR(got.b, c.tinted.b, 1e-5);
    EXPECT_NEAR(got.a, c.tinted.a, 1e-5);
    EXPECT_EQ(renderer.materials()[0]->color, c.base);
  }
  // The tint is the piece's own: another piece drawn with the same materials keeps its colour.
  auto shared = engine::Material::Create(kBase);
  Piece('b').pieceRenderer->SetSharedMaterials({shared, shared});
  Piece('c').pieceRenderer->SetSharedMaterials({shared, shared});
  Piece('b').LockInPlace();
  EXPECT_EQ(Piece('c').pieceRenderer->materials()[1]->color, kBase);
  EXPECT_EQ(shared->color, kBase);
  // One material, or none to be found: locked, untinted.
  Piece('c').pieceRenderer->SetSharedMaterials({engine::Material::Create(kBase)});
  Piece('c').LockInPlace();
  EXPECT_TRUE(Piece('c').isLocked);
  EXPECT_EQ(Piece('c').pieceRenderer->materials()[0]->color, kBase);
}

TEST_F(PuzzleTest, APieceFindsItsRendererAndTheMainCameraAtStart) {
  Build(2);
  Activate();
  // Build assigns neither pieceRenderer nor cam, so a value here was found by the piece itself.
  EXPECT_EQ(Piece('a').pieceRenderer.get(), Piece('a').GetComponent<engine::MeshRenderer>());
  EXPECT_EQ(Piece('a').cam.get(), camera_);
}

TEST_F(PuzzleTest, APressedPieceLiftsFollowsThePointerOverItsSlotsPlaneAndIsPlacedOnRelease) {
  Build(3);
  Activate();
  Arrange("bac");
  PuzzlePiece& b = Piece('b');
  engine::PointerEventData pointer;
  b.OnColliderDown(pointer);
  EXPECT_TRUE(b.isDragging);
  EXPECT_EQ(b.transform().localPosition(), Vector3(0, 0, 0.3f)) << "lifted towards the camera";
  // The slot is turned half round, so its local +z is world -z: a lift of 0.3 in the slot's space
  // brings the piece to z = -0.3, nearer the camera at z = -10.
  EXPECT_FLOAT_EQ(b.transform().position().z, -0.3f);
  // Over the slot's plane, wherever the pointer shows it: here over the middle slot.
  pointer.position = OnScreen(Vector3(0, 0.5f, 0));
  b.OnColliderDrag(pointer);
  EXPECT_NEAR(b.transform().position().x, 0, 1e-3);
  // The pointer is matched to the slot's plane and the lift added afterwards. In a perspective
  // view, matching at the lifted depth would give 0.5 * 9.7 / 10 = 0.485, outside the tolerance.
  EXPECT_NEAR(b.transform().position().y, 0.5f, 1e-3);
  EXPECT_NEAR(b.transform().position().z, -0.3f, 1e-4);
  EXPECT_EQ(b.currentSlot.get(), slots_[0]) << "still on its slot until released";
  b.OnColliderUp(pointer);
  EXPECT_FALSE(b.isDragging);
  ExpectInvariant();
  // Released nearest to slot 1, b swaps with a, which goes to slot 0. All three are then home, so
  // the board is solved with b as its one locked piece.
  EXPECT_EQ(Arrangement(), "abc");
  EXPECT_EQ(Locked(), "b");
  EXPECT_TRUE(ChoseGameScript::won);
  // Locked: a press, a drag and a release change nothing.
  const Vector3 home = b.transform().position();
  b.OnColliderDown(pointer);
  pointer.position = OnScreen(Vector3(2, 0, 0));
  b.OnColliderDrag(pointer);
  b.OnColliderUp(pointer);
  EXPECT_FALSE(b.isDragging);
  EXPECT_EQ(b.transform().position(), home);
}

TEST_F(PuzzleTest, ADragWithoutAPressOrWhoseRayMissesThePlaneLeavesThePiece) {
  Build(3);
  Activate();
  Arrange("abc");
  PuzzlePiece& a = Piece('a');
  engine::PointerEventData pointer;
  pointer.position = OnScreen(Vector3(0, 1, 0));
  a.OnColliderDrag(pointer);
  EXPECT_EQ(a.transform().localPosition(), Vector3()) << "not pressed";

  a.OnColliderDown(pointer);
  const Vector3 lifted = a.transform().position();
  struct Case {
    const char* what;
    Vector3 slotEuler;
    Vector3 slotAt;
  };
  // The ray through the screen's middle runs along +z from z = -10.
  const Case cases[] = {{"a ray parallel to the plane", {-90, 0, 0}, {0, 0, 0}},
                        {"a plane behind the camera", {0, 180, 0}, {0, 0, -20}}};
  pointer.position = Vector2(540, 960);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    slots_[0]->transform().SetPosition(c.slotAt);
    slots_[0]->transform().SetEulerAngles(c.slotEuler);
    // The piece is the slot's child and was carried along when the slot moved, so it is put back
    // in the world first; the local position to compare with is taken after that.
    a.transform().SetPosition(lifted);
    const Vector3 before = a.transform().localPosition();
    a.OnColliderDrag(pointer);
    EXPECT_EQ(a.transform().localPosition(), before);
  }
}

TEST_F(PuzzleTest, AReleaseWithNoBoardIsIgnored) {
  Build(2);
  Activate();
  Arrange("ba");
  // Removes the component and keeps its object, so slots and pieces live on without a board.
  engine::Destroy(*root_->GetComponent<PuzzleGame>());
  Step();
  ASSERT_FALSE(PuzzleGame::Instance);
  PuzzlePiece& b = Piece('b');
  engine::PointerEventData pointer;
  b.OnColliderDown(pointer);
  // Over slot 1, which is b's home: with a board this release would swap the two pieces into "ab"
  // and lock b.
  pointer.position = OnScreen(Vector3(1, 0, 0));
  b.OnColliderDrag(pointer);
  b.OnColliderUp(pointer);
  EXPECT_FALSE(b.isDragging);
  EXPECT_EQ(Arrangement(), "ba");
  EXPECT_EQ(Locked(), "");
  EXPECT_TRUE(log_.Texts(engine::LogLevel::Error).empty());
}

}  // namespace
