// Collider queries: overlap order, layer masks, the zero-length ray and trigger-enter once.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "EngineTestSupport.h"
#include "engine/Physics2D.h"

using namespace eng;
using engtest::Frames;
using engtest::Probe;

namespace {
// Builds small scenes and checks which objects the physics queries return and which trigger
// entries are raised. A test places objects with colliders, then either asks s.physics() directly
// or runs frames, during which probes write lines such as "bullet:Enter:enemy" to a journal. Those
// lines are filtered for "Enter" and compared or counted. The journal is declared before the
// scene, so it outlives the probes that hold a pointer to it. Table cases build a scene of their
// own, but layer names are set through static calls and are not tied to a scene.
Object* Circle(Scene& s, const std::string& name, Vec2 at, float r, int layer, bool trigger = false,
               std::vector<std::string>* journal = nullptr) {
  auto* o = s.Create<Probe>(name, nullptr, journal);
  o->localPosition = at;
  o->layer = layer;
  auto* c = o->Add<CircleCollider>();
  c->radius = r;
  c->isTrigger = trigger;
  return o;
}
}  // namespace

// The query circle reaches 0.6 + 0.5 = 1.1 from its center to the center of another circle. e1 and
// e2 are 0.5 away and c1 is 0, so all three hit, while far is 9.5 away and must stay out.
TEST(Physics, OverlapCircleReturnsActiveHitsInCreationOrderFilteredByLayer) {
  Scene s;
  Layers::Define(8, "Enemy");
  Layers::Define(9, "Cat");
  Object* e1 = Circle(s, "e1", {0, 0}, 0.5f, 8);
  Object* c1 = Circle(s, "c1", {0.5f, 0}, 0.5f, 9);
  Object* e2 = Circle(s, "e2", {1.0f, 0}, 0.5f, 8);
  Object* far = Circle(s, "far", {10, 0}, 0.5f, 8);
  // Reorder the hierarchy: the result order still follows creation.
  e1->SetAsLastSibling();
  auto all = s.physics().OverlapCircleAll({0.5f, 0}, 0.6f);
  EXPECT_EQ(all, (std::vector<Object*>{e1, c1, e2}));
  auto enemies = s.physics().OverlapCircleAll({0.5f, 0}, 0.6f, LayerMask::Bit(Layers::NameToLayer("Enemy")));
  EXPECT_EQ(enemies, (std::vector<Object*>{e1, e2}));
  e2->SetActive(false);
  // Builds the same mask from the layer's name, so only the hiding of e2 can account for the
  // shorter list.
  EXPECT_EQ(s.physics().OverlapCircleAll({0.5f, 0}, 0.6f, Layers::GetMask({"Enemy"})), (std::vector<Object*>{e1}));
  EXPECT_TRUE(s.physics().OverlapCircleAll({0.5f, 0}, 0.6f, LayerMask::Nothing()).empty());
  (void)far;
  EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
}

// A ray without length has no direction to follow, so it acts as a point test. The slot covers x 1
// to 3 and y 0.5 to 1.5 in the world, with the cat's circle inside it.
TEST(Physics, ZeroLengthRayPicksTheColliderUnderThePoint) {
  Scene s;
  auto* slot = s.Create<Object>("slot");
  slot->localPosition = {2, 1, 0};
  slot->localScale = {2, 2, 1};
  slot->Add<BoxCollider>()->size = {1, 0.5f};  // 2 x 1 in the world
  auto* cat = s.Create<Object>("cat");
  cat->localPosition = {2, 1, 0};
  cat->layer = 9;
  cat->Add<CircleCollider>()->radius = 0.3f;
  // This point is about 0.98 from the cat's center, well past its 0.3 radius, so the slot alone
  // lies under it.
  EXPECT_EQ(s.physics().Raycast({2.9f, 1.4f}, {0, 0}, 0).object, slot);
  // The point is about 0.14 from the cat's center and also inside the slot, so the mask decides
  // which one is returned.
  EXPECT_EQ(s.physics().Raycast({2.1f, 1.1f}, {0, 0}, 0, LayerMask::Bit(9)).object, cat);
  // Just 0.1 past the slot's right edge at x = 3. Without the object's scale the edge would be at
  // 2.5.
  EXPECT_FALSE(s.physics().Raycast({3.1f, 1.0f}, {0, 0}, 0));
  EXPECT_EQ(s.physics().OverlapPoint({2.0f, 1.0f}), slot);  // oldest first
}

// The names are the reverse of the distances: the box called near starts at x = 2.5, the circle
// called far at 1.5 - 0.5 = 1.0. The box is also created first, so a result picked by age instead
// of distance would fail.
TEST(Physics, RayWithLengthFindsTheNearestHitWithinDistance) {
  Scene s;
  auto* nearBox = s.Create<Object>("near");
  nearBox->localPosition = {3, 0, 0};
  nearBox->Add<BoxCollider>();
  auto* farCircle = s.Create<Object>("far");
  farCircle->localPosition = {1.5f, 0, 0};
  farCircle->Add<CircleCollider>()->radius = 0.5f;
  auto hit = s.physics().Raycast({0, 0}, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.object, farCircle);
  EXPECT_NEAR(hit.distance, 1.0f, 1e-5);
  // The surface is 1.0 away, so a ray of 0.9 stops short of it.
  EXPECT_FALSE(s.physics().Raycast({0, 0}, {1, 0}, 0.9f));
  EXPECT_FALSE(s.physics().Raycast({0, 0}, {-1, 0}, 10));
}

// The journal is never cleared, so the expected totals grow by two for each new entry: 2, 4, then
// 6.
TEST(Physics, TriggerEnterIsRaisedOnceOnBothAndAgainAfterLeaving) {
  std::vector<std::string> journal;
  Scene s;
  Object* bullet = Circle(s, "bullet", {-5, 0}, 0.1f, 0, true, &journal);
  Circle(s, "enemy", {0, 0}, 0.5f, 0, false, &journal);
  Circle(s, "wall", {0, 5}, 0.5f, 0, false, &journal);  // two solids never raise it
  auto enters = [&] {
    std::vector<std::string> out;
    for (auto& l : journal)
      if (l.find("Enter") != std::string::npos) out.push_back(l);
    return out;
  };
  Frames(s, 1);
  EXPECT_TRUE(enters().empty());
  // The centers are now 0.3 apart and the radii add up to 0.6, so the two overlap. Five frames in
  // that state must still give one pair of lines, the older object's first.
  bullet->localPosition = {0.3f, 0, 0};
  Frames(s, 5);
  EXPECT_EQ(enters(), (std::vector<std::string>{"bullet:Enter:enemy", "enemy:Enter:bullet"}));
  bullet->localPosition = {-5, 0, 0};
  // This frame lets the physics see the two apart. Without it the bullet would go from one
  // overlapping place to another, and no new entry would be due.
  Frames(s, 1);
  bullet->localPosition = {0, 0, 0};
  Frames(s, 1);
  EXPECT_EQ(enters().size(), 4u);
  // Hiding and showing again counts as a new entry too.
  bullet->SetActive(false);
  Frames(s, 1);
  bullet->SetActive(true);
  Frames(s, 1);
  EXPECT_EQ(enters().size(), 6u);
}

// The corner case separates exact shape tests from bounding boxes: the circle at (0.9, 0.9) is
// about 0.57 from the box corner at (0.5, 0.5), more than its 0.5 radius, though their bounds
// overlap. In the side case the nearest box point is (0.5, 0.2), only 0.45 away.
TEST(Physics, TriggerPairsAcrossShapesTable) {
  struct Case {
    const char* what;
    bool aBox, bBox;
    Vec2 bAt;
    bool enters;
  };
  // a sits at the origin: a unit box or a circle of radius 0.5; b is a trigger of the same sizes.
  const Case cases[] = {
      {"circles touching", false, false, {0.9f, 0}, true},
      {"circles apart", false, false, {1.1f, 0}, false},
      {"box and circle corner gap", true, false, {0.9f, 0.9f}, false},
      {"box and circle side", true, false, {0.95f, 0.2f}, true},
      {"boxes overlapping", true, true, {0.9f, -0.9f}, true},
      {"same x, apart in y", true, true, {0, 1.5f}, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> journal;
    Scene s;
    auto* a = s.Create<Probe>("a", nullptr, &journal);
    auto* b = s.Create<Probe>("b", nullptr, &journal);
    b->localPosition = c.bAt;
    if (c.aBox) a->Add<BoxCollider>(); else a->Add<CircleCollider>();
    if (c.bBox) b->Add<BoxCollider>()->isTrigger = true; else b->Add<CircleCollider>()->isTrigger = true;
    Frames(s, 2);
    int enters = 0;
    for (auto& l : journal) enters += l.find("Enter") != std::string::npos;
    // One meeting writes two lines, one from each object. The second frame must add none.
    EXPECT_EQ(enters, c.enters ? 2 : 0);
  }
}

TEST(Physics, TriggerEntersFollowWhichCollidersCountTable) {
  // Three objects near the origin, each given colliders by the case; the expected entries in order.
  struct Case {
    const char* what;
    // Runs after all three objects exist, so ids always go a, b, c whatever order a case adds its
    // colliders in. An object the case leaves alone has no collider and takes no part.
    std::function<void(Object& a, Object& b, Object& c)> setup;
    std::vector<std::string> enters;
  };
  // Returns the collider so that a case can go on to set enabled or contactLayers on it in the
  // same expression.
  auto circle = [](Object& o, Vec2 at, float r, bool trigger) {
    o.localPosition = at;
    auto* col = o.Add<CircleCollider>();
    col->radius = r;
    col->isTrigger = trigger;
    return col;
  };
  const std::vector<Case> cases = {
      {"two triggers meet each other", [&](Object& a, Object& b, Object&) {
         circle(a, {0, 0}, 0.5f, true); circle(b, {0.8f, 0}, 0.5f, true); },
       {"a:Enter:b", "b:Enter:a"}},
      {"a trigger and a solid on one object never meet themselves", [&](Object& a, Object&, Object&) {
         circle(a, {0, 0}, 0.5f, true); a.Add<BoxCollider>(); },
       {}},
      {"two colliders of one object in a trigger enter once", [&](Object& a, Object& b, Object&) {
         // Both the circle and the box of a overlap b, yet entries are counted by pair of objects,
         // not by pair of colliders.
         circle(a, {0, 0}, 0.5f, false); a.Add<BoxCollider>(); circle(b, {0.5f, 0}, 0.5f, true); },
       {"a:Enter:b", "b:Enter:a"}},
      {"a disabled trigger meets nothing", [&](Object& a, Object& b, Object&) {
         circle(a, {0, 0}, 0.5f, false); circle(b, {0.5f, 0}, 0.5f, true)->enabled = false; },
       {}},
      {"pairs come older first, in id order, the trigger newest", [&](Object& a, Object& b, Object& c) {
         // The trigger is 0.6 from each solid, within the 1.0 the radii allow. The pairs are a-c
         // and then b-c, and within a pair the older object is told first, even when it is the
         // solid.
         circle(a, {-0.6f, 0}, 0.5f, false); circle(b, {0.6f, 0}, 0.5f, false); circle(c, {0, 0}, 0.5f, true); },
       {"a:Enter:c", "c:Enter:a", "b:Enter:c", "c:Enter:b"}},
      {"pairs come older first, in id order, the trigger oldest", [&](Object& a, Object& b, Object& c) {
         // c lies left of b but is reported after it, so the order follows ids and not positions
         // along x.
         circle(a, {0, 0}, 0.5f, true); circle(b, {0.6f, 0}, 0.5f, false); circle(c, {-0.6f, 0}, 0.5f, false); },
       {"a:Enter:b", "b:Enter:a", "a:Enter:c", "c:Enter:a"}},
      {"a solid far along x but near in y is not met", [&](Object& a, Object& b, Object&) {
         circle(a, {0, 0}, 0.5f, true); circle(b, {3, 0.1f}, 0.5f, false); },
       {}},
      {"a wide box reaching a trigger from far along x is met", [&](Object& a, Object& b, Object&) {
         // The box is centered at x = 3 with a half width of 2.6, so its left edge is at 0.4,
         // inside the trigger's reach of 0.5. Comparing centers or left-out widths would miss it.
         circle(a, {0, 0}, 0.5f, true); b.localPosition = {3, 0, 0}; b.Add<BoxCollider>()->size = {5.2f, 1}; },
       {"a:Enter:b", "b:Enter:a"}},
      {"an object on no valid layer is left out", [&](Object& a, Object& b, Object&) {
         // The circles overlap by distance, so the layer alone keeps b out.
         circle(a, {0, 0}, 0.5f, true); circle(b, {0.5f, 0}, 0.5f, false); b.layer = 40; },
       {}},
      {"a trigger meets only the solids on its contact layers", [&](Object& a, Object& b, Object& c) {
         // b and c are equally far from a, so what separates them is the layer: b is on 3 and c
         // keeps its default.
         circle(a, {0, 0}, 0.5f, true)->contactLayers = LayerMask::Bit(3);
         circle(b, {0.5f, 0}, 0.5f, false); b.layer = 3;
         circle(c, {-0.5f, 0}, 0.5f, false); },
       {"a:Enter:b", "b:Enter:a"}},
      {"a solid without the trigger's layer in its contact layers is not met", [&](Object& a, Object& b, Object&) {
         // The check runs both ways: the trigger accepts the solid, but the solid accepts layer 3
         // and the trigger is on 2.
         circle(a, {0, 0}, 0.5f, true); a.layer = 2;
         circle(b, {0.5f, 0}, 0.5f, false)->contactLayers = LayerMask::Bit(3); },
       {}},
      {"each trigger keeps to its own contact layers", [&](Object& a, Object& b, Object& c) {
         // c touches nothing at x = -5. It is there so that a second trigger with a different mask
         // is in the scene; applying c's mask to a would lose the a-b entry.
         circle(a, {0.5f, 0}, 0.5f, true)->contactLayers = LayerMask::Bit(4);
         circle(b, {0, 0}, 0.5f, false); b.layer = 4;
         circle(c, {-5, 0}, 0.5f, true)->contactLayers = LayerMask::Bit(3); },
       {"a:Enter:b", "b:Enter:a"}},
      {"two triggers meet only when each is on the other's contact layers", [&](Object& a, Object& b, Object&) {
         // b would accept a, but a accepts layer 3 alone and b is on its default layer, so one
         // willing side is not enough.
         circle(a, {0, 0}, 0.5f, true)->contactLayers = LayerMask::Bit(3);
         circle(b, {0.5f, 0}, 0.5f, true); },
       {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> journal;
    Scene s;
    auto* a = s.Create<Probe>("a", nullptr, &journal);
    auto* b = s.Create<Probe>("b", nullptr, &journal);
    auto* c = s.Create<Probe>("c", nullptr, &journal);
    k.setup(*a, *b, *c);
    // An overlap reported again in a later frame would add lines, so the exact comparison below
    // also checks that entries come once.
    Frames(s, 3);
    std::vector<std::string> enters;
    for (auto& l : journal)
      if (l.find("Enter") != std::string::npos) enters.push_back(l);
    EXPECT_EQ(enters, k.enters);
  }
}

// No frame runs between the two queries, so anything the physics keeps from the first one has to
// be brought up to date by the change itself or by the second query.
TEST(Physics, QueriesFollowChangesMadeSinceTheLastQueryTable) {
  // a and b are circles at the origin on layer 8; each case asks once, changes something, and asks
  // again in the same frame: the second answer must be what a fresh look at the scene gives.
  struct Case {
    const char* what;
    std::function<void(Scene& s, Object& a, Object& b, Object& holder)> change;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Scene&, Object&, Object&, Object&) {}, {"a", "b"}},
      {"hidden", [](Scene&, Object& a, Object&, Object&) { a.SetActive(false); }, {"b"}},
      {"hidden and shown", [](Scene&, Object& a, Object&, Object&) { a.SetActive(false); a.SetActive(true); }, {"a", "b"}},
      {"moved under a hidden holder", [](Scene&, Object& a, Object&, Object& h) { a.SetParent(&h, false); }, {"b"}},
      {"holder shown with a hidden child in it", [](Scene&, Object& a, Object&, Object& h) {
         // a goes in while the holder is hidden and becomes visible through the holder alone; its
         // own active flag is never touched.
         h.SetActive(false); a.SetParent(&h, false); h.SetActive(true); }, {"a", "b"}},
      {"destroyed", [](Scene& s, Object& a, Object&, Object&) { s.Destroy(&a); }, {"b"}},
      {"destroyed at once", [](Scene& s, Object& a, Object&, Object&) { s.DestroyImmediate(&a); }, {"b"}},
      {"layer changed", [](Scene&, Object& a, Object&, Object&) { a.layer = 3; }, {"b"}},
      {"collider disabled", [](Scene&, Object& a, Object&, Object&) { a.Get<CircleCollider>()->enabled = false; }, {"b"}},
      {"moved away", [](Scene&, Object& a, Object&, Object&) { a.localPosition = {5, 0, 0}; }, {"b"}},
      {"new collider", [](Scene& s, Object&, Object&, Object&) {
         auto* n = s.Create<Object>("n");
         n->layer = 8;
         n->Add<CircleCollider>(); }, {"a", "b", "n"}},
      {"collider added to the holder, shown", [](Scene&, Object&, Object&, Object& h) {
         // The holder is older than a and b, so it is listed first although its collider is the
         // newest. The order comes from the object's age.
         h.layer = 8; h.Add<BoxCollider>(); h.SetActive(true); }, {"holder", "a", "b"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Scene s;
    auto* holder = s.Create<Object>("holder");
    holder->SetActive(false);
    Object* a = Circle(s, "a", {0, 0}, 0.5f, 8);
    Object* b = Circle(s, "b", {0.2f, 0}, 0.5f, 8);
    Frames(s, 1);
    // Returns names instead of pointers, so an expected list can be written before the objects
    // exist and no pointer to a destroyed one is compared.
    auto names = [&] {
      std::vector<std::string> out;
      for (Object* o : s.physics().OverlapCircleAll({0, 0}, 0.1f, LayerMask::Bit(8))) out.push_back(o->name);
      return out;
    };
    // This first query is part of the setup as well as a check: without it, the next one would
    // have no earlier answer to be stale against.
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
    k.change(s, *a, *b, *holder);
    EXPECT_EQ(names(), k.after);
  }
}

TEST(Physics, LayerNamesFollowRedefinition) {
  Layers::Define(20, "Twenty");
  EXPECT_EQ(Layers::NameToLayer("Twenty"), 20);
  EXPECT_EQ(Layers::NameToLayer("Twenty"), 20);  // asked again: the remembered answer
  Layers::Define(20, "Renamed");
  // The lookups above may have remembered 20 for the old name, so redefining a layer has to drop
  // that answer.
  EXPECT_EQ(Layers::NameToLayer("Twenty"), -1);
  EXPECT_EQ(Layers::NameToLayer("Renamed"), 20);
  Layers::Define(19, "Renamed");  // the lowest layer of a name wins
  EXPECT_EQ(Layers::NameToLayer("Renamed"), 19);
  Layers::Define(19, "");
  Layers::Define(20, "");
  EXPECT_EQ(Layers::NameToLayer("Renamed"), -1);
  EXPECT_EQ(Layers::NameToLayer(""), -1);
}

TEST(Physics, AHandlerDestroyingAnObjectAtOnceEndsItsPendingEntries) {
  // t is a trigger overlapping a and b; its handler for a destroys someone at once. The entries still
  // due with the freed object are dropped, and nothing reads it.
  struct Trap : Probe {
    using Probe::Probe;
    Object* victim = nullptr;
    void OnTriggerEnter2D(Object& other) override {
      Probe::OnTriggerEnter2D(other);
      // The entry is logged first, since other may be the object destroyed here and must not be
      // read afterwards. The exchange clears victim before the call, so the pointer is used once
      // and does not stay behind dangling.
      if (other.name == "a" && victim) GetScene().DestroyImmediate(std::exchange(victim, nullptr));
    }
  };
  struct Case {
    const char* what;
    // With true, a goes during its own entry: a's line is lost but the pair with b still follows.
    // With false, b goes: a still gets its line and both lines of the later pair are dropped.
    bool destroyPartner;
    std::vector<std::string> enters;
  };
  const Case cases[] = {
      {"the partner of this entry", true, {"t:Enter:a", "t:Enter:b", "b:Enter:t"}},
      {"the partner of a later entry", false, {"t:Enter:a", "a:Enter:t"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> journal;
    Scene s;
    auto* t = s.Create<Trap>("t", nullptr, &journal);
    t->Add<CircleCollider>()->isTrigger = true;
    Object* a = Circle(s, "a", {0.3f, 0}, 0.5f, 0, false, &journal);
    Object* b = Circle(s, "b", {-0.3f, 0}, 0.5f, 0, false, &journal);
    // Has to be set before the frames run, because the handler does nothing but log while victim
    // is null.
    t->victim = k.destroyPartner ? a : b;
    Frames(s, 2);
    std::vector<std::string> enters;
    for (auto& l : journal)
      if (l.find("Enter") != std::string::npos) enters.push_back(l);
    EXPECT_EQ(enters, k.enters);
    // Three objects were made and one destroyed. A count of 3 would mean that the handler never
    // fired.
    EXPECT_EQ(s.ObjectCount(), 2);
  }
}

// The one-object form of the circle query agrees with the whole query for every kind of object:
// touching or not, a box, a scaled parent, a second collider, a disabled collider, off the mask, hidden.
TEST(Physics, OverlapsCircleAnswersAsTheWholeQueryDoes) {
  Scene s;
  Layers::Define(8, "Enemy");
  const LayerMask mask = LayerMask::Bit(8);
  auto* holder = s.Create<Object>("holder");
  holder->localScale = {2, 2, 1};
  holder->localPosition = {1, 0, 0};
  std::vector<Object*> objects{
      Circle(s, "near", {0.4f, 0}, 0.5f, 8),
      Circle(s, "far", {3, 0}, 0.5f, 8),
      Circle(s, "offMask", {0, 0}, 0.5f, 9),
  };
  auto* box = s.Create<Object>("box");
  box->layer = 8;
  // The box spans x 0.9 to 1.5 and y 0.2 to 0.8. Its nearest point to the query center is (0.9,
  // 0.2), about 0.45 away and so within the 0.5 radius.
  box->localPosition = {1.2f, 0.5f, 0};
  box->Add<BoxCollider>()->size = {0.6f, 0.6f};
  objects.push_back(box);
  auto* scaled = s.Create<Object>("scaled", holder);
  scaled->layer = 8;
  // The centers are 1.1 apart and the radii add up to 0.6 + 0.5 = 1.1, so this one just touches,
  // and it is listed because touching counts.
  scaled->localPosition = {0.3f, 0, 0};  // at 1.6 in the world, its 0.3 radius doubled
  scaled->Add<CircleCollider>()->radius = 0.3f;
  objects.push_back(scaled);
  Object* two = Circle(s, "two", {5, 0}, 0.2f, 8);
  // The first circle ends at x = 4.8, far from the query, so an answer that looked at one collider
  // per object would miss this object.
  two->Add<CircleCollider>()->radius = 5;  // the second collider reaches
  objects.push_back(two);
  Object* disabled = Circle(s, "disabled", {0, 0}, 0.5f, 8);
  disabled->Get<CircleCollider>()->enabled = false;
  objects.push_back(disabled);
  Object* hidden = Circle(s, "hidden", {0, 0}, 0.5f, 8);
  hidden->SetActive(false);
  objects.push_back(hidden);

  const Vec2 center{0.5f, 0};
  const float radius = 0.5f;
  const auto listed = s.physics().OverlapCircleAll(center, radius, mask);
  EXPECT_EQ(listed.size(), 4u);  // near, box, scaled, two
  for (Object* o : objects) {
    const bool inList = std::find(listed.begin(), listed.end(), o) != listed.end();
    // Checks the refusals as well as the hits: far is out of reach, while offMask, disabled and
    // hidden would all overlap by distance and are ruled out by their state.
    EXPECT_EQ(s.physics().OverlapsCircle(*o, center, radius, mask), inList) << o->name;
  }
}
