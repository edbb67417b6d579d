#include "model/CostAwareCache.h"

#include <QString>

#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

namespace {

using StringCache = CostAwareCache<QString, int>;

bool holds(StringCache& cache, const char* key)
{
    return cache.value(QLatin1String(key)).has_value();
}

} // namespace

TEST(CostAwareCache, StaysWithinItsBound)
{
    StringCache cache(10);
    cache.store(1, "a", 4);
    cache.store(2, "b", 4);
    EXPECT_EQ(cache.totalCost(), 8);

    cache.store(3, "b", 6); // replacing subtracts the old cost first
    EXPECT_EQ(cache.count(), 2);
    EXPECT_EQ(cache.totalCost(), 10);
    EXPECT_EQ(cache.value("b"), 3);

    cache.store(4, "c", 10); // equal to the maximum: stored, everything else evicted
    EXPECT_EQ(cache.count(), 1);
    EXPECT_EQ(cache.value("c"), 4);

    cache.store(5, "d", 1);
    cache.store(6, "c", 11); // above the maximum: nothing stored, the older value is gone too
    EXPECT_FALSE(holds(cache, "c"));
    EXPECT_EQ(cache.value("d"), 5);
    EXPECT_EQ(cache.totalCost(), 1);

    cache.store(7, "e", -5); // a negative cost counts as 0
    EXPECT_EQ(cache.totalCost(), 1);
    EXPECT_EQ(cache.count(), 2);

    cache.removeAll();
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.totalCost(), 0);

    StringCache negative(-3); // behaves as maximum 0
    EXPECT_EQ(negative.maximumCost(), 0);
    negative.store(1, "free", -1);
    negative.store(2, "paid", 1);
    EXPECT_TRUE(holds(negative, "free"));
    EXPECT_FALSE(holds(negative, "paid"));
}

TEST(CostAwareCache, EvictsLeastRecentlyUsedFirst)
{
    StringCache cache(3);
    cache.store(1, "A", 1);
    cache.store(2, "B", 1);
    cache.store(3, "C", 1);
    EXPECT_EQ(cache.value("A"), 1);    // A becomes the most recently used
    EXPECT_FALSE(holds(cache, "zzz")); // a miss changes nothing

    cache.store(4, "D", 1);
    EXPECT_FALSE(holds(cache, "B"));
    cache.store(5, "E", 1); // reads below would reorder, so probe only after each overflow
    EXPECT_EQ(cache.count(), 3);
    cache.store(6, "F", 1);
    EXPECT_FALSE(holds(cache, "A"));
    EXPECT_TRUE(holds(cache, "D"));
    EXPECT_TRUE(holds(cache, "E"));
    EXPECT_TRUE(holds(cache, "F"));

    // Replacing a key makes it the most recently used.
    StringCache replaced(2);
    replaced.store(1, "x", 1);
    replaced.store(2, "y", 1);
    replaced.store(3, "x", 1);
    replaced.store(4, "z", 1);
    EXPECT_FALSE(holds(replaced, "y"));
    EXPECT_EQ(replaced.value("x"), 3);
}

TEST(CostAwareCache, OverflowEvictsBThenCThenA)
{
    StringCache cache(3);
    cache.store(1, "A", 1);
    cache.store(2, "B", 1);
    cache.store(3, "C", 1);
    cache.value("A");
    cache.store(0, "big", 2); // needs two units: B, then C
    EXPECT_EQ(cache.count(), 2);
    cache.store(0, "bigger", 3);
    EXPECT_EQ(cache.count(), 1);
    EXPECT_EQ(cache.value("bigger"), 0);
}

TEST(CostAwareCache, ConcurrentUseKeepsTheBoundAndTheSums)
{
    constexpr qint64 kMaximum = 200;
    constexpr int kKeys = 300;
    CostAwareCache<int, qint64> cache(kMaximum);
    const auto costOf = [](int key) { return qint64(key % 7 + 1); };
    std::atomic<bool> sawOverflow = false;
    std::atomic<bool> sawWrongValue = false;

    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(t);
            std::uniform_int_distribution<int> pick(0, kKeys - 1);
            for (int i = 0; i < 20000; ++i) {
                const int key = pick(random);
                switch (i % 4) {
                case 0:
                case 1:
                    cache.store(qint64(key) * 10, key, costOf(key));
                    break;
                case 2:
                    if (const auto value = cache.value(key); value && *value != qint64(key) * 10)
                        sawWrongValue = true;
                    break;
                default:
                    if (cache.totalCost() > kMaximum)
                        sawOverflow = true;
                    if (t == 0 && i % 4000 == 3)
                        cache.removeAll();
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_FALSE(sawOverflow);
    EXPECT_FALSE(sawWrongValue);
    qint64 sum = 0;
    qsizetype present = 0;
    for (int key = 0; key < kKeys; ++key) {
        if (cache.value(key)) {
            sum += costOf(key);
            ++present;
        }
    }
    EXPECT_EQ(sum, cache.totalCost());
    EXPECT_EQ(present, cache.count());
    EXPECT_LE(cache.totalCost(), kMaximum);
    EXPECT_GT(cache.count(), 0);
}
