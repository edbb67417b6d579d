#include "stock/PagedSearchState.h"

#include <gtest/gtest.h>

using State = PagedSearchState<int, QString>;

TEST(PagedSearchState, PagesAppendAndContinueTheShownQuery)
{
    State state(24);
    EXPECT_FALSE(state.canLoadMore());
    const State::Fetch first = state.begin(true, "cats");
    EXPECT_TRUE(state.isSearching());
    ASSERT_TRUE(state.succeed(first, {1, 2}));
    EXPECT_TRUE(state.canLoadMore());

    // The query text changed without a new search: Load More still pages "cats".
    const State::Fetch more = state.begin(false, "dogs");
    EXPECT_EQ(more.query, "cats");
    EXPECT_EQ(more.page, 2);
    EXPECT_EQ(more.offset, 24);
    EXPECT_TRUE(state.isLoadingMore());
    ASSERT_TRUE(state.succeed(more, {2, 3}));
    EXPECT_EQ(state.results(), (QList<int>{1, 2, 2, 3})); // no de-duplication
    EXPECT_EQ(state.nextPage(), 3);

    // A failed further page keeps the list and asks for the same page again.
    const State::Fetch failing = state.begin(false, "dogs");
    ASSERT_TRUE(state.fail(failing, "Pexels API returned HTTP 500."));
    EXPECT_EQ(state.results().size(), 4);
    EXPECT_EQ(state.errorMessage(), "Pexels API returned HTTP 500.");
    EXPECT_EQ(state.begin(false, "dogs").page, 3);

    // A failed first page empties it.
    const State::Fetch fresh = state.begin(true, "dogs");
    EXPECT_FALSE(state.errorMessage());
    ASSERT_TRUE(state.fail(fresh, "boom"));
    EXPECT_TRUE(state.results().isEmpty());
    EXPECT_EQ(state.nextPage(), 1);
    EXPECT_FALSE(state.canLoadMore());
}

TEST(PagedSearchState, DropsSupersededOutcomes)
{
    State state(24);
    const State::Fetch older = state.begin(true, "a");
    const State::Fetch newer = state.begin(true, "b");
    EXPECT_FALSE(state.succeed(older, {1}));
    EXPECT_TRUE(state.isSearching()); // still the newer one's
    EXPECT_TRUE(state.succeed(newer, {2}));
    EXPECT_EQ(state.results(), QList<int>{2});

    // A filter change forgets the running fetch and its outcome.
    const State::Fetch running = state.begin(false, "b");
    state.resetResults();
    EXPECT_FALSE(state.isLoadingMore());
    EXPECT_FALSE(state.fail(running, "late"));
    EXPECT_FALSE(state.errorMessage());
    EXPECT_TRUE(state.results().isEmpty());
}

TEST(PagedSearchState, StopsOfferingPagesPastTheOffsetCap)
{
    State state(50, 499);
    State::Fetch fetch = state.begin(true, "");
    for (int page = 1; page <= 10; ++page) {
        ASSERT_TRUE(state.succeed(fetch, {page}));
        if (page < 10) {
            ASSERT_TRUE(state.canLoadMore()) << page;
            fetch = state.begin(false, "");
            EXPECT_EQ(fetch.offset, page * 50);
        }
    }
    EXPECT_FALSE(state.canLoadMore()); // the next offset would be 500
}
