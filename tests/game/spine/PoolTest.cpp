// Pooled objects and floating texts on the real scene.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/Visuals.h"
#include "game/ui/FadeText.h"
#include "game/ui/ObjectPoolManager.h"
#include "harness/Harness.h"

namespace purr {
namespace {

TEST(Pool, AskingTwiceGivesTwoObjectsAndAReturnedOneIsReused) {
    Harness h;
    auto* pool = ObjectPoolManager::Instance;
    ASSERT_NE(pool, nullptr);
    int made = 0;
    pool->RegisterTemplate("Prefabs/Effect/testEffect.prefab", [&made](eng::Scene& s, eng::Object* holder) {
        ++made;
        return s.Create<eng::Object>("testEffect", holder);
    });
    auto* a = pool->AddObj("Prefabs/Effect/testEffect.prefab");
    auto* b = pool->AddObj("Prefabs/Effect/testEffect.prefab");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    EXPECT_EQ(a->poolKey, "testEffect");
    EXPECT_EQ(pool->GetActiveCount("testEffect"), 2);
    int madeAfterFill = made;
    EXPECT_GE(madeAfterFill, 20);  // pre-filled, so bursts create nothing
    pool->Despawn(a);
    pool->Despawn(b);
    EXPECT_FALSE(a->activeSelf());
    // Every further request, by path or by its key alone, reuses a made object until the pool runs
    // dry; only then does it grow.
    std::set<eng::Object*> seen;
    for (int i = 0; i < madeAfterFill; ++i)
        seen.insert(pool->AddObj(i % 2 ? "testEffect" : "Prefabs/Effect/testEffect.prefab"));
    EXPECT_EQ(made, madeAfterFill);
    EXPECT_EQ(static_cast<int>(seen.size()), madeAfterFill);
    EXPECT_TRUE(seen.count(a) && seen.count(b));
    EXPECT_NE(pool->AddObj("testEffect"), nullptr);
    EXPECT_EQ(made, madeAfterFill + 5);  // an empty pool grows by five
    pool->Despawn(nullptr);              // nothing happens
}

// The board and combat code give their templates to the engine's pools directly; those pools too are
// pre-filled to 20 on first use and grow by 5, so a busy fight builds no cat, effect or mark one at a
// time.
TEST(Pool, TemplatesTheGameRegisteredDirectlyArePreFilledAndGrowByFive) {
    Harness h;
    h.RunFrames(2);
    auto* pool = ObjectPoolManager::Instance;
    for (const char* key : {"0", "23", "dieEffect", "unionEffect", "plusCashText", "fireEffect", "poisonEffect",
                            "chainEffect", "Silence"}) {
        SCOPED_TRACE(key);
        const int before = pool->GetActiveCount(key);
        std::vector<eng::Object*> taken;
        eng::Object* first = pool->AddObj(key);
        ASSERT_NE(first, nullptr);
        taken.push_back(first);
        const int made = pool->GetActiveCount(key) + pool->GetAvailableCount(key);
        EXPECT_GE(made, 20);
        // Drawing the pool dry creates nothing; the next request grows it by five.
        while (pool->GetAvailableCount(key) > 0) taken.push_back(pool->AddObj(key));
        EXPECT_EQ(pool->GetActiveCount(key) + pool->GetAvailableCount(key), made);
        taken.push_back(pool->AddObj(key));
        EXPECT_EQ(pool->GetActiveCount(key) + pool->GetAvailableCount(key), made + 5);
        EXPECT_EQ(pool->GetActiveCount(key), before + static_cast<int>(taken.size()));
        for (eng::Object* o : taken) pool->Despawn(o);
    }
}

TEST(Pool, DelayedDespawnWaitsItsGameTime) {
    Harness h;
    auto* pool = ObjectPoolManager::Instance;
    pool->RegisterTemplate(
        "fx", [](eng::Scene& s, eng::Object* holder) { return s.Create<eng::Object>("fx", holder); });
    auto* obj = pool->AddObj("fx");
    pool->Despawn(obj, 0.5f);
    h.RunSeconds(0.4);
    EXPECT_TRUE(obj->activeSelf());
    h.RunSeconds(0.2);
    EXPECT_FALSE(obj->activeSelf());
}

TEST(Pool, UnknownTemplateGivesNoneAndAMissingManagerIsReported) {
    Harness h;
    auto* pool = ObjectPoolManager::Instance;
    EXPECT_EQ(pool->AddObj("Prefabs/Nothing"), nullptr);
    auto* saved = pool->apManagerScript;
    pool->apManagerScript = nullptr;
    h.platform().ClearLog();
    // Asking for an object makes its pool first, which is where the missing manager shows.
    EXPECT_EQ(pool->AddObj("Prefabs/Effect/unionEffect"), nullptr);
    EXPECT_TRUE(h.HasLogLine(ObjectPoolManager::kMissingManager));
    h.platform().ClearLog();
    EXPECT_FALSE(pool->InitializeSpawn("fx"));
    EXPECT_EQ(pool->GetActiveCount("fx"), 0);
    EXPECT_FALSE(pool->DespawnAll());
    EXPECT_TRUE(h.HasLogLine(ObjectPoolManager::kMissingManager));
    pool->apManagerScript = saved;
}

TEST(FadeTextTest, RisesThenFadesOnRealTimeAndComesBackWhiteAtScaleOne) {
    Harness h;
    h.RunFrames(1);
    auto* pool = ObjectPoolManager::Instance;
    auto* target = h.scene().Create<eng::Object>("Target");
    target->SetPosition({2, 1, 0});
    // Game time runs twice as fast: the wait before the fade counts real time, the rise and the fade
    // itself count game time.
    h.app().ctx().clock.timeScale = 2;
    h.RunFrames(1);
    FadeText* t = pool->AddFadeText("123", target, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text->GetText(), "123");
    EXPECT_EQ(t->text->color.r, h.gm().typeColors[1].r);
    float startY = t->GetPosition().y;
    EXPECT_NEAR(startY, 1 + pool->offSet.y, 1e-4);
    h.RunSeconds(0.3);  // 0.15 s of real time
    EXPECT_NEAR(t->GetPosition().y, startY + 0.4f, 1e-3);
    EXPECT_FLOAT_EQ(t->text->color.a, 1);
    h.RunRealSeconds(0.25);  // 0.4 s real since it appeared: the fade begins
    EXPECT_TRUE(t->activeSelf());
    EXPECT_GT(t->text->color.a, 0.9f);
    h.RunRealSeconds(0.1);  // 0.2 s of game time into the 0.4 s fade
    EXPECT_TRUE(t->activeSelf());
    EXPECT_LT(t->text->color.a, 0.9f);
    EXPECT_GT(t->text->color.a, 0.1f);
    t->localScale = {3, 3, 1};  // whatever happened to it while shown
    h.RunRealSeconds(0.12);     // the fade's 0.4 s of game time are over: gone back to its pool
    EXPECT_FALSE(t->activeSelf());
    EXPECT_EQ(pool->GetActiveCount("FadeText"), 0);

    // Hidden: white again and at scale 1, ready for its next use.
    EXPECT_EQ(t->text->color, eng::Color::White());
    EXPECT_EQ(t->localScale.x, 1);
    FadeText* again = pool->AddFadeText("7", target, 99);  // an unknown colour shows white
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text->color, eng::Color::White());
}

// Runs `once` in its next Update: what a hit does in the middle of a frame.
struct DuringUpdate : eng::Object {
    std::function<void()> once;
    void Update() override {
        if (!once) return;
        auto fn = std::move(once);
        once = nullptr;
        fn();
    }
};

// A floating text moves and fades exactly as three tweens would: a relative 0.3 s rise of its local
// y by 0.4, a 0.4 s wait on real time, then a 0.4 s fade of its label that returns it to its pool.
TEST(FadeTextTest, RisesAndFadesFrameByFrameAsItsThreeTweensWould) {
    struct Case {
        const char* what;
        float scale;        // game time per real time while it is shown
        int pausedFrames;   // frames at time scale 0 first (the real-time wait goes on)
        bool inUpdate;      // made during a frame (its first step then counts no time) or between
    };
    const Case cases[] = {
        {"at scale 1", 1, 0, false},
        {"made by a hit during a frame", 1, 0, true},
        {"fast-forwarded", 2, 0, true},
        {"slowed, the rise outlasting the wait", 0.5f, 0, false},
        {"paused for a while first", 1, 40, true},
        {"slow and paused", 0.25f, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.RunFrames(1);
        auto* pool = ObjectPoolManager::Instance;
        auto* target = h.scene().Create<eng::Object>("Target");
        target->SetPosition({-1, 0.5f, 0});
        h.app().ctx().clock.timeScale = c.pausedFrames > 0 ? 0.0f : c.scale;
        h.RunFrames(1);

        FadeText* text = nullptr;
        eng::Object* ref = nullptr;
        eng::Label* refLabel = nullptr;
        bool refGone = false;
        eng::Tweens& tw = h.scene().tweens();
        auto show = [&] {
            text = pool->AddFadeText("42", target, 2);
            if (!text) return;
            // The reference: the same label, moved by the tweens themselves.
            ref = h.scene().Create<eng::Object>("Reference", pool->canvas250);
            refLabel = ref->Add<eng::Label>();
            refLabel->color = text->text->color;
            ref->localPosition = text->localPosition;
            tw.MoveLocalY(ref, 0.4f, 0.3f).Relative().Ease(text->ease).Link(ref);
            tw.DelayedCall(
                  0.4f,
                  [&] { tw.Fade(refLabel, 0.0f, 0.4f).Link(ref).OnComplete([&] { refGone = true; }); },
                  /*realTime=*/true)
                .Link(ref);
        };
        if (c.inUpdate) {
            auto* hit = h.scene().Create<DuringUpdate>("Hit");
            hit->once = show;
            h.RunFrames(1);
        } else {
            show();
        }
        ASSERT_NE(text, nullptr);

        int frames = 0;
        for (; frames < 400 && !refGone; ++frames) {
            if (frames == c.pausedFrames) h.app().ctx().clock.timeScale = c.scale;
            h.RunFrames(1);
            ASSERT_EQ(text->activeSelf(), !refGone) << "frame " << frames;
            if (refGone) break;
            ASSERT_EQ(text->localPosition.y, ref->localPosition.y) << "frame " << frames;
            ASSERT_EQ(text->text->color.a, refLabel->color.a) << "frame " << frames;
        }
        EXPECT_TRUE(refGone);
        EXPECT_FALSE(text->activeSelf());
        EXPECT_EQ(pool->GetActiveCount("FadeText"), 0);
        EXPECT_EQ(h.scene().tweens().KillTweens(text), 0);  // nothing of it is left running
    }
}

TEST(FloatingTexts, GradeAndUnionTextsComeFromTheirLayers) {
    Harness h;
    auto* pool = ObjectPoolManager::Instance;
    auto* grade = pool->AddGradeText();
    auto* unionText = pool->AddUnionText();
    ASSERT_TRUE(grade && unionText);
    EXPECT_EQ(grade->GetParent(), pool->canvas150);
    EXPECT_EQ(unionText->GetParent(), pool->canvas250);
    EXPECT_NE(grade->Get<eng::Label>(), nullptr);
}

}  // namespace
}  // namespace purr
