/*
 * Tests the routine that loads queued images into a shared graphic cache on a worker thread. A
 * renderer refuses the thread context a set number of times, and a predicate asks to stop after a
 * set number of queries. The routine asks for the context, waiting on the renderer's event or
 * pausing between refusals. It then loads each locator in order, keeps references to the loaded
 * textures and gives the context back. The last test runs two routines on real threads beside the
 * main thread and checks that all texture memory is freed once they are joined and released.
 */
#include "engine/graphics/GraphicCacheThreadRoutine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/Thread.h"
#include "engine/core/base/ThreadRegistry.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/graphics/tests/GraphicCacheTestSupport.h"

namespace kol {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Gives the thread context only after refusing it a number of times, handing
// out the event (or none) with every refusal, and records each request.
class ContextRenderer : public testing::RecordingRenderer {
public:
    using RecordingRenderer::RecordingRenderer;

    // Each call is timestamped before the decision, so refused and granted requests both count;
    // request number refusals + 1 and every later one get handle 7, earlier ones get 0 and the
    // refusal event.
    uintptr_t AcquireThreadContext(RefCounterPtr<ThreadSyncEvent>& event) override {
        std::lock_guard<std::mutex> guard(mutex);
        requests.push_back(Clock::now());
        if (static_cast<int>(requests.size()) > refusals) {
            return 7;
        }
        // A null refusalEvent is handed out as is, which models a refusal without an event.
        event = refusalEvent;
        return 0;
    }
    void ReleaseThreadContext(uintptr_t handle) override {
        std::lock_guard<std::mutex> guard(mutex);
        // Releases are recorded so tests can check that the granted handle came back once, or not
        // at all.
        released.push_back(handle);
    }

    std::mutex mutex;
    int refusals = 0;
    RefCounterPtr<ThreadSyncEvent> refusalEvent;
    std::vector<Clock::time_point> requests;
    std::vector<uintptr_t> released;
};

// Answers false until it has been asked the given number of times.
class StopAfter : public ThreadPredicate {
public:
    explicit StopAfter(int falseAnswers) : falseAnswers_(falseAnswers) {}
    // The counter is mutable because the query is const; StopAfter(0) answers true on the first
    // question and StopAfter(3) on the fourth.
    bool IsStopRequested() const override { return asked_++ >= falseAnswers_; }

private:
    int falseAnswers_;
    mutable int asked_ = 0;
};

class LoaderRoutineTest : public ::testing::Test {
protected:
    LoaderRoutineTest()
        : renderer(MakeRef<ContextRenderer>(window)),
          cache(MakeRef<GraphicCache>(renderer)),
          routine(MakeRef<GraphicCacheThreadRoutine>(cache, "frames")) {
        // The two widths, 4 and 8, tell which request produced which texture.
        data.WriteGameData("gfx/a.bmp", EncodeOpaqueBmp(4, 4));
        data.WriteGameData("gfx/b.bmp", EncodeOpaqueBmp(8, 4));
    }

    // The gaps between the context requests.
    std::vector<milliseconds> RequestGaps() const {
        std::vector<milliseconds> gaps;
        // n requests give n - 1 gaps, counted from the second request.
        for (size_t i = 1; i < renderer->requests.size(); ++i) {
            gaps.push_back(
                std::chrono::duration_cast<milliseconds>(renderer->requests[i] - renderer->requests[i - 1]));
        }
        return gaps;
    }

    testing::LoaderDataFolder data;
    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<ContextRenderer> renderer;
    RefCounterPtr<GraphicCache> cache;
    RefCounterPtr<GraphicCacheThreadRoutine> routine;
};

TEST_F(LoaderRoutineTest, LoadsTheRequestsInOrderWithTheContextAndGivesItBack) {
    routine->Enqueue(ResourceLocator("gfx/a"));
    routine->Enqueue(ResourceLocator("gfx/b"));
    routine->Run(StopAfter(100));
    const std::vector<CachedTexture>& loaded = routine->GetLoadedTextures();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].texture->GetPieceSize(0).width, 4);
    EXPECT_EQ(loaded[1].texture->GetPieceSize(0).width, 8);
    // The context was granted once and its handle 7 given back once.
    EXPECT_EQ(renderer->released, std::vector<uintptr_t>{7});
    // The routine's references keep its textures in the cache.
    cache->ReleaseUnused(nullptr);
    // Both entries survive a full release because the routine still holds them.
    EXPECT_EQ(cache->GetTextureCount(), 2u);
}

TEST_F(LoaderRoutineTest, AStopAskedFromTheStartCreatesNothingWithOrWithoutAContext) {
    const struct {
        int refusals;
        size_t releases;
    } cases[] = {{0, 1}, {1000, 0}};
    for (const auto& c : cases) {
        // Zero refusals grant the context at once, so one release is expected; 1000 refusals never
        // grant it, so none are.
        renderer->refusals = c.refusals;
        renderer->refusalEvent = MakeRef<ThreadSyncEvent>();
        // A set event makes each wait return at once, so the refusing case does not spend the wait
        // limit.
        renderer->refusalEvent->Set();
        renderer->released.clear();
        const RefCounterPtr<GraphicCacheThreadRoutine> stopped =
            MakeRef<GraphicCacheThreadRoutine>(cache, "");
        stopped->Enqueue(ResourceLocator("gfx/a"));
        // The predicate answers true on its first query, so nothing is loaded in either case.
        stopped->Run(StopAfter(0));
        EXPECT_TRUE(stopped->GetLoadedTextures().empty()) << c.refusals;
        EXPECT_EQ(cache->GetTextureCount(), 0u) << c.refusals;
        EXPECT_EQ(renderer->released.size(), c.releases) << c.refusals;
    }
}

TEST_F(LoaderRoutineTest, EachWaitOnTheRenderersEventEndsWithinItsLimit) {
    renderer->refusals = 2;
    // With the event never set, each refusal costs a full kContextWaitLimit before the next try.
    renderer->refusalEvent = MakeRef<ThreadSyncEvent>();  // never set
    routine->Enqueue(ResourceLocator("gfx/a"));
    routine->Run(StopAfter(100));
    EXPECT_EQ(routine->GetLoadedTextures().size(), 1u);
    const std::vector<milliseconds> gaps = RequestGaps();
    // Two refusals and the grant make three requests, so two gaps.
    ASSERT_EQ(gaps.size(), 2u);
    for (const milliseconds gap : gaps) {
        EXPECT_GE(gap, GraphicCacheThreadRoutine::kContextWaitLimit - milliseconds(5));
        // The limit and a generous allowance for a loaded machine.
        EXPECT_LT(gap, GraphicCacheThreadRoutine::kContextWaitLimit + milliseconds(700));
    }
}

TEST_F(LoaderRoutineTest, WithoutAnEventItPausesBetweenTriesInsteadOfSpinning) {
    // With no event the routine pauses kContextRetryPause between tries; three refusals and the
    // grant make four requests.
    renderer->refusals = 3;
    routine->Enqueue(ResourceLocator("gfx/a"));
    routine->Run(StopAfter(100));
    EXPECT_EQ(renderer->requests.size(), 4u);
    for (const milliseconds gap : RequestGaps()) {
        EXPECT_GE(gap, GraphicCacheThreadRoutine::kContextRetryPause - milliseconds(5));
    }
    EXPECT_EQ(routine->GetLoadedTextures().size(), 1u);
}

TEST_F(LoaderRoutineTest, AStopAskedWhileWaitingEndsTheRoutineWithoutAContext) {
    renderer->refusals = 1000;
    renderer->refusalEvent = MakeRef<ThreadSyncEvent>();
    renderer->refusalEvent->Set();
    routine->Enqueue(ResourceLocator("gfx/a"));
    // The set event lets each refusal return at once, so only the predicate ends the loop; the
    // context is never granted, so nothing is released or loaded.
    routine->Run(StopAfter(3));
    EXPECT_EQ(renderer->requests.size(), 4u);
    EXPECT_TRUE(renderer->released.empty());
    EXPECT_TRUE(routine->GetLoadedTextures().empty());
}

TEST_F(LoaderRoutineTest, AFailingRequestIsLoggedAndTheNextOneIsLoaded) {
    // The data starts like a BMP but holds no image, so decoding fails.
    data.WriteGameData("gfx/broken.bmp", "BMnot an image");
    routine->Enqueue(ResourceLocator("gfx/broken"));
    routine->Enqueue(ResourceLocator("gfx/b"));
    testing::CapturingLogBackend log;
    routine->Run(StopAfter(100));
    ASSERT_EQ(routine->GetLoadedTextures().size(), 1u);
    EXPECT_EQ(routine->GetLoadedTextures()[0].texture->GetPieceSize(0).width, 8);
    bool logged = false;
    for (const auto& entry : log.Entries()) {
        logged |= entry.message.find("could not load \"gfx/broken\"") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    // The context is still given back exactly once after the failed load.
    EXPECT_EQ(renderer->released.size(), 1u);
}

// Two loader threads and the main thread fill one cache. The threads are
// joined, by their owner or by the shut-down, before the owner lets go of the
// cache and the routines: the cache and every texture, also those the loaders
// made, then go at once on the owner's thread.
TEST(LoaderThreadTest, TwoThreadsJoinedBeforeTheOwnerLetsGo) {
    testing::LoaderDataFolder data;
    // Widths 16 to 79 make each texture recognisable by its width.
    constexpr int kImages = 64;
    for (int i = 0; i < kImages; ++i) {
        data.WriteGameData("gfx/frame" + std::to_string(i) + ".bmp", EncodeOpaqueBmp(16 + i, 8));
    }
    const struct {
        const char* joinedBy;
        void (*join)(std::vector<RefCounterPtr<Thread>>& threads);
    } cases[] = {
        {"the owner",
         [](std::vector<RefCounterPtr<Thread>>& threads) {
             for (const RefCounterPtr<Thread>& thread : threads) {
                 thread->StopAndJoin();
             }
         }},
        {"the shut-down",
         [](std::vector<RefCounterPtr<Thread>>&) { impl::ThreadRegistry::GetInstance().StopAndJoinAll(); }},
    };
    for (const auto& c : cases) {
        RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
        RefCounterPtr<testing::RecordingRenderer> renderer = MakeRef<testing::RecordingRenderer>(window);
        RefCounterPtr<GraphicCache> cache = MakeRef<GraphicCache>(renderer);
        std::vector<RefCounterPtr<GraphicCacheThreadRoutine>> routines;
        std::vector<RefCounterPtr<Thread>> threads;
        for (int t = 0; t < 2; ++t) {
            routines.push_back(MakeRef<GraphicCacheThreadRoutine>(cache, "loader" + std::to_string(t)));
            for (int i = 0; i < kImages; ++i) {
                // The second routine starts its queue at image 7 and wraps around, so the two
                // threads load in different orders.
                routines.back()->Enqueue(
                    ResourceLocator("gfx/frame" + std::to_string((i + t * 7) % kImages)));
            }
            threads.push_back(MakeRef<Thread>(routines.back()));
        }
        for (int i = 0; i < kImages / 2; ++i) {
            // The main thread loads the first 32 images itself, while the loaders may be loading
            // the same names.
            const CachedTexture texture =
                cache->GetTexture(0, ResourceLocator("gfx/frame" + std::to_string(i)), 1);
            ASSERT_TRUE(texture) << c.joinedBy;
            EXPECT_EQ(texture.texture->GetPieceSize(0).width, 16 + i) << c.joinedBy;
        }
        // The loaders' textures stay in the cache while their routines hold them.
        for (int i = 0; i < 2000 && cache->GetTextureCount() < 4; ++i) {
            // Polls for up to 2000 times 5 ms, ten seconds, until the cache holds four textures.
            std::this_thread::sleep_for(milliseconds(5));
        }
        // Both threads are stopped and joined, either one by one or through the thread registry.
        c.join(threads);
        size_t loaded = 0;
        for (const RefCounterPtr<GraphicCacheThreadRoutine>& routine : routines) {
            loaded += routine->GetLoadedTextures().size();
        }
        // Across both routines at least two textures were loaded.
        EXPECT_GE(loaded, 2u) << c.joinedBy;

        // The cache goes first, then the routines with their held textures, then the joined
        // threads; after that no texture memory may remain.
        cache.Reset();
        routines.clear();
        threads.clear();
        EXPECT_EQ(renderer->GetTextureMemory(), 0) << c.joinedBy;
    }
}

}  // namespace
}  // namespace kol
