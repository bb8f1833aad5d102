// World transforms: the position, the matrix and the lossy scale read in one walk up the parents
// must equal, to the last bit, the local matrices composed up the chain, after any change above.
#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"

using namespace eng;

namespace {

// The plain definition: local matrices multiplied from the parent below the root down to the object,
// the scales multiplied and the z values added up to and with the root.
struct Reference {
  Affine2 matrix;
  Vec2 scale{1, 1};
  float z = 0;
};
Reference Compose(const Object& o) {
  Reference r;
  if (!o.GetParent()) return r;
  r.matrix = o.LocalMatrix();
  for (const Object* p = o.GetParent(); p->GetParent(); p = p->GetParent()) r.matrix = p->LocalMatrix() * r.matrix;
  for (const Object* p = &o; p; p = p->GetParent()) {
    r.scale.x *= p->localScale.x;
    r.scale.y *= p->localScale.y;
  }
  float parentZ = 0;
  for (const Object* p = o.GetParent(); p; p = p->GetParent()) parentZ += p->localPosition.z;
  r.z = parentZ + o.localPosition.z;
  return r;
}

void ExpectSameAsComposed(const Object& o) {
  Reference r = Compose(o);
  Affine2 m;
  Vec2 s;
  o.GetWorldMatrixAndLossyScale(m, s);
  const Affine2 w = o.WorldMatrix();
  for (const Affine2* got : {static_cast<const Affine2*>(&m), &w}) {
    EXPECT_EQ(got->a, r.matrix.a);
    EXPECT_EQ(got->b, r.matrix.b);
    EXPECT_EQ(got->c, r.matrix.c);
    EXPECT_EQ(got->d, r.matrix.d);
    EXPECT_EQ(got->tx, r.matrix.tx);
    EXPECT_EQ(got->ty, r.matrix.ty);
  }
  EXPECT_EQ(s.x, r.scale.x);
  EXPECT_EQ(s.y, r.scale.y);
  EXPECT_EQ(o.GetLossyScale().x, r.scale.x);
  Vec3 p = o.GetPosition();
  Vec2 q = r.matrix.Apply({0, 0});
  EXPECT_EQ(p.x, q.x);
  EXPECT_EQ(p.y, q.y);
  EXPECT_EQ(p.z, r.z);
}

}  // namespace

TEST(Transforms, OneWalkReadsMatchTheComposedLocalsAfterChangesAboveTable) {
  // A chain world > a > b > c, with rotations, scales and z offsets, and an anchored interface chain
  // canvas > u > v; each case changes something above the leaves, which are then read.
  struct Chain {
    Scene s;
    Object *a, *b, *c, *u, *v;
    Chain() {
      a = s.Create<Object>("a");
      b = s.Create<Object>("b", a);
      c = s.Create<Object>("c", b);
      u = s.Create<Object>("u", s.CanvasRoot());
      v = s.Create<Object>("v", u);
      a->localPosition = {1.5f, -2.25f, 0.3f};
      a->localRotation = 33;
      a->localScale = {1.7f, 0.6f, 1};
      b->localPosition = {-0.7f, 4.1f, -0.1f};
      b->localScale = {-1.3f, 2.2f, 1};
      c->localPosition = {0.37f, 0.11f, 0.05f};
      c->localRotation = -71;
      u->uiAnchor = {0.1f, 0.9f};
      u->localPosition = {120, -45, 0};
      u->localScale = {0.8f, 0.8f, 1};
      v->localPosition = {33, 17, 0};
      v->localRotation = 12;
    }
  };
  struct Case {
    const char* what;
    std::function<void(Chain&)> change;
  };
  const std::vector<Case> cases = {
      {"as built", [](Chain&) {}},
      {"grandparent moved", [](Chain& k) { k.a->localPosition = {-8.5f, 3.3f, 2}; }},
      {"grandparent moved through SetPosition", [](Chain& k) { k.a->SetPosition({4.4f, -1.2f, 0.7f}); }},
      {"parent turned and scaled", [](Chain& k) { k.b->localRotation = 140; k.b->localScale = {0.25f, 3, 1}; }},
      {"parent's rotation set in world terms", [](Chain& k) { k.b->SetRotation(-20); }},
      {"leaf moved to another parent keeping its world place", [](Chain& k) { k.c->SetParent(k.a); }},
      {"leaf moved keeping its local values", [](Chain& k) { k.c->SetParent(k.a, false); }},
      {"parent moved under the root", [](Chain& k) { k.b->SetParent(nullptr); }},
      {"hidden and shown", [](Chain& k) { k.a->SetActive(false); k.a->SetActive(true); }},
      {"screen size changed", [](Chain& k) { k.s.SetScreenSize(1280, 720); }},
      {"interface anchor changed", [](Chain& k) { k.u->uiAnchor = {1, 0}; }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Chain chain;
    engtest::Frames(chain.s, 1);
    k.change(chain);
    for (const Object* o : {chain.a, chain.b, chain.c, chain.u, chain.v}) {
      SCOPED_TRACE(o->name);
      ExpectSameAsComposed(*o);
    }
  }
}
