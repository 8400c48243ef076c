// The one way across the thread boundary: records pushed from other threads arrive whole and in
// order at the owner's drain; a gone owner takes nothing; a copied owner has an inbox of its own.
#include "services/detail/Inbox.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace services::detail {
namespace {

TEST(Inbox, RecordsFromManyThreadsArriveOnceEachAndInEachSendersOrder) {
    Inbox<std::pair<int, int>> inbox;
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([address = inbox.address(), t] {
            for (int i = 0; i < kEach; ++i)
                ASSERT_TRUE(address.push({t, i}));
        });
    std::vector<std::pair<int, int>> got;
    while (got.size() < kThreads * kEach) {
        auto batch = inbox.drain(); // drained while the senders push
        got.insert(got.end(), batch.begin(), batch.end());
    }
    for (auto& s : senders)
        s.join();
    EXPECT_TRUE(inbox.drain().empty());
    std::vector<int> next(kThreads, 0);
    for (auto [t, i] : got)
        EXPECT_EQ(i, next[t]++) << "sender " << t;
}

TEST(Inbox, AnAddressOutlivingItsOwnerDropsWhatItIsGiven) {
    Inbox<int>::Address address;
    {
        Inbox<int> owner;
        address = owner.address();
        EXPECT_TRUE(address.alive());
        EXPECT_TRUE(address.push(1));
    }
    EXPECT_FALSE(address.alive());
    EXPECT_FALSE(address.push(2));
}

TEST(Inbox, ACopiedOwnerStartsWithAnInboxOfItsOwn) {
    Inbox<int> original;
    auto address = original.address();
    ASSERT_TRUE(address.push(1));
    Inbox<int> copy = original;
    ASSERT_TRUE(address.push(2));
    EXPECT_TRUE(copy.drain().empty()) << "answers for the original do not reach the copy";
    EXPECT_EQ(original.drain(), (std::vector<int>{1, 2}));
}

} // namespace
} // namespace services::detail
