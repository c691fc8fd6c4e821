#include <gtest/gtest.h>

#include <limits>

#include "game/state/save_data.hpp"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();

// A balance near the largest int takes a payout without wrapping; a price is paid only from a
// balance that holds it.
TEST(CoinBalanceTest, CreditsStopAtTheLargestIntAndPricesNeverTakeTheBalanceBelowZero) {
  struct Credit {
    int balance, amount, after;
  };
  for (const Credit c : {Credit{10, 150, 160}, {kMax, 1, kMax}, {kMax - 100, 868, kMax}, {kMax, kMax, kMax},
                         {kMax - 5, 5, kMax}, {0, 0, 0}, {5, -10, 0}}) {
    SaveData save;
    save.coins = c.balance;
    CreditCoins(save, c.amount);
    EXPECT_EQ(save.coins, c.after) << c.balance << " + " << c.amount;
  }
  struct Price {
    int balance, price;
    bool paid;
    int after;
  };
  for (const Price p : {Price{500, 200, true, 300}, {200, 200, true, 0}, {199, 200, false, 199}, {0, 1, false, 0},
                        {kMax, kMax, true, 0}, {100, -50, false, 100}}) {
    SaveData save;
    save.coins = p.balance;
    EXPECT_EQ(SpendCoins(save, p.price), p.paid) << p.balance << " - " << p.price;
    EXPECT_EQ(save.coins, p.after) << p.balance << " - " << p.price;
  }
}

}  // namespace
