/*
 * Checks that SmallFunction holds its capture exactly once, whether it fits in the inline buffer
 * or goes to the heap. Counted captures of chosen sizes report each construction, copy, call and
 * destruction to a Tally, which is read after every move and assignment. The other tests cover
 * empty sources, move-only captures and reference arguments.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "platform/core/object.hpp"
#include "platform/core/small_function.hpp"

namespace platform {
namespace {

struct Tally {
  int made = 0;  // every constructor, copies and moves included
  int copies = 0;
  int destroyed = 0;
  int calls = 0;
  int live() const { return made - destroyed; }
};

// A capture of `Size` bytes that reports what happens to it.
template <std::size_t Size>
struct Counted {
  Tally* tally;
  // Fills the capture up to Size bytes, pointer included. Size must be larger than a pointer,
  // since an array of length zero is not allowed.
  char pad[Size - sizeof(Tally*)] = {};

  explicit Counted(Tally& t) : tally(&t) { ++tally->made; }
  Counted(const Counted& o) : tally(o.tally) {
    ++tally->made;
    ++tally->copies;
  }
  // Counts as made but not as copied. The moved-from object is still destroyed and counted, so
  // live() stays balanced.
  Counted(Counted&& o) noexcept : tally(o.tally) { ++tally->made; }
  ~Counted() { ++tally->destroyed; }
  int operator()(int x) const {
    ++tally->calls;
    return x + static_cast<int>(sizeof(pad));
  }
};

using Fn = SmallFunction<int(int)>;

template <std::size_t Size>
void ExpectCapturesKeptOnce(bool inline_expected) {
  SCOPED_TRACE(Size);
  using C = Counted<Size>;
  EXPECT_EQ(Fn::kFitsInline<C>, inline_expected);
  Tally tally;
  {
    // The temporary and the capture moved out of it are both counted as made, but the temporary is
    // gone by the end of the statement, leaving one live.
    Fn f = C(tally);
    EXPECT_EQ(tally.live(), 1);
    EXPECT_EQ(f(1), 1 + static_cast<int>(Size - sizeof(Tally*)));

    Fn moved = std::move(f);
    EXPECT_FALSE(f);  // NOLINT(bugprone-use-after-move): moving empties the source
    EXPECT_THROW(f(0), std::bad_function_call);
    EXPECT_EQ(tally.live(), 1);
    moved(2);

    Fn assigned;
    assigned = std::move(moved);
    EXPECT_FALSE(moved);  // NOLINT(bugprone-use-after-move)
    assigned(3);
    EXPECT_EQ(tally.live(), 1);

    Tally other;
    assigned = Fn(Counted<Size>(other));  // the old capture goes, once
    EXPECT_EQ(tally.live(), 0);
    EXPECT_EQ(other.live(), 1);
    assigned = nullptr;
    EXPECT_EQ(other.live(), 0);
    EXPECT_EQ(other.destroyed, other.made);
  }
  // The calls with 1, 2 and 3. The one on the emptied f threw before it reached a capture.
  EXPECT_EQ(tally.calls, 3);
  EXPECT_EQ(tally.copies, 0);
  EXPECT_EQ(tally.live(), 0);
}

TEST(SmallFunctionTest, InlineAndHeapCapturesAreCalledAndDestroyedExactlyOnce) {
  ExpectCapturesKeptOnce<16>(true);
  // 56 bytes is the largest size here that must stay inline, and 64 the smallest that must not.
  ExpectCapturesKeptOnce<56>(true);
  ExpectCapturesKeptOnce<64>(false);
  ExpectCapturesKeptOnce<200>(false);
}

TEST(SmallFunctionTest, HoldsTheCapturesTweenCallbacksUseWithoutTheHeap) {
  Ref<Object> a, b;
  std::function<void()> inner = [] {};
  auto two_refs = [a, b] {};
  auto ref_function_and_flag = [a, inner, flag = true] { (void)flag; };
  EXPECT_TRUE(SmallFunction<void()>::kFitsInline<decltype(two_refs)>);
  EXPECT_TRUE(SmallFunction<void()>::kFitsInline<decltype(ref_function_and_flag)>);
  EXPECT_TRUE(SmallFunction<void()>::kFitsInline<std::function<void()>>);
}

TEST(SmallFunctionTest, NullSourcesMakeAnEmptyFunction) {
  int (*none)(int) = nullptr;
  // A null pointer or an empty std::function must give an empty wrapper, not a full one around
  // something that cannot be called.
  EXPECT_FALSE(Fn(none));
  EXPECT_FALSE(Fn(std::function<int(int)>()));
  EXPECT_FALSE(Fn(nullptr));
  EXPECT_FALSE(Fn());

  int (*twice)(int) = [](int x) { return 2 * x; };
  EXPECT_EQ(Fn(twice)(4), 8);
  EXPECT_EQ(Fn(std::function<int(int)>([](int x) { return x - 1; }))(4), 3);
}

TEST(SmallFunctionTest, MoveOnlyCapturesAndReferenceArguments) {
  auto owned = std::make_unique<int>(5);
  // The unique_ptr makes this lambda impossible to copy, so std::function could not hold it. The
  // argument has to arrive by reference for the sum to build up: 1 + 5 + 5 = 11.
  SmallFunction<void(int&)> add = [p = std::move(owned)](int& x) { x += *p; };
  int value = 1;
  add(value);
  add(value);
  EXPECT_EQ(value, 11);
}

}  // namespace
}  // namespace platform
