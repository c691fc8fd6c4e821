/*
 * Runs delayed calls, posted actions and coroutine fibers from two hooks: FixedStep wakes physics
 * waits, and AfterFrame handles posts, calls, time waits, frame waits and conditions in that
 * order; both end by draining completions. A fiber is a slot in fibers_. Resume runs it to its
 * next suspension, where a Wait method takes a fresh wait id from Suspend and, except for
 * completions, files a queue entry. Stopping a fiber leaves its entries behind, and Waiting
 * filters them out later. Resumed code may grow fibers_, so no reference into it may be kept
 * across a resume.
 */
#include "platform/scheduling/scheduler.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/assert.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/log.hpp"

namespace platform {

namespace {

// Min-heaps through the std heap algorithms, which build max-heaps: "less" means "later".
struct CallLater {
  template <class C>
  bool operator()(const C& a, const C& b) const {
    // Equal due times fall back to seq, so such calls run in the order they were scheduled.
    return a.due > b.due || (a.due == b.due && a.seq > b.seq);
  }
};
struct WaitLater {
  template <class W>
  bool operator()(const W& a, const W& b) const {
    // Wait ids only grow, so of two waits due together the one that began first wakes first.
    return a.due > b.due || (a.due == b.due && a.wait_id > b.wait_id);
  }
};

// The tolerance lets something due at 1.0 run when the summed clock reads a hair less, instead of
// a frame late.
bool Due(double due, double now) { return due <= now + Time::kDueTolerance; }

}  // namespace

// ---- Completions ---------------------------------------------------------------------------

namespace detail {

CompletionState::~CompletionState() {
  // Links live in the waiting frames and can outlast this state; a null state tells them there is
  // nothing left to unregister from.
  for (WaitLink* link : waiters_) link->state = nullptr;
}

void CompletionState::Signal() {
  if (done_) return;
  done_ = true;
  std::vector<WaitLink*> waiters;
  // The list is emptied before the loop, so the state no longer refers to links whose frames may
  // soon be gone.
  waiters.swap(waiters_);
  for (WaitLink* link : waiters) {
    link->state = nullptr;
    // Only queues the fiber. Nothing resumes inside Signal, so it can be called from the middle of
    // other code.
    if (link->scheduler != nullptr) link->scheduler->MakeReady(link->fiber, link->wait_id);
  }
}

void CompletionState::Add(WaitLink& link) {
  link.state = this;
  waiters_.push_back(&link);
}

void CompletionState::Remove(WaitLink& link) {
  std::erase(waiters_, &link);
  link.state = nullptr;
}

void ReportFiberFailure(const FiberPromise& promise, const char* what) noexcept {
  const Object* where = promise.scheduler != nullptr ? promise.scheduler->HostOf(promise.fiber) : nullptr;
  try {
    // Rethrows the exception being handled to learn its type, so this must be called from within a
    // handler, as unhandled_exception is; with no active exception, throw ends the program.
    throw;
  } catch (const std::exception& e) {
    ReportFailure(where, what, e.what());
  } catch (...) {
    ReportFailure(where, what, "unknown exception");
  }
}

}  // namespace detail

// ---- Construction ----------------------------------------------------------------------------

Scheduler::Scheduler(World& world) : WorldService(world) {}

Scheduler::~Scheduler() {
  // Set before the frames go: from here StartFiber destroys new coroutines unrun and MakeReady
  // ignores signals that destructors send.
  tearing_down_ = true;
  // Frames go first: their locals (awaiters, tween handles) may still reach into the queues.
  for (std::size_t i = 0; i < fibers_.size(); ++i)
    if (fibers_[i].id != 0) Release(static_cast<std::uint32_t>(i));
}

std::int64_t Scheduler::FrameStamp() const { return world().time().frameCount(); }

// ---- Delayed calls -----------------------------------------------------------------------------

void Scheduler::Invoke(Behaviour& target, std::string_view method, float delay) {
  Schedule(target, method, delay, 0.0f);
}

void Scheduler::InvokeRepeating(Behaviour& target, std::string_view method, float delay, float interval) {
  // Written as a negated comparison so that NaN is refused too. An interval within the tolerance
  // would leave the call due again at once.
  if (!(interval > static_cast<float>(Time::kDueTolerance))) {
    Log::Error("Repeated delayed call of '" + std::string(method) + "' on " + target.ToString() +
               ": the interval must be positive.");
    return;
  }
  Schedule(target, method, delay, interval);
}

void Scheduler::Schedule(Behaviour& target, std::string_view method, float delay, float interval) {
  const MethodTable* table = target.Methods();
  const MethodTable::Invoker* invoke = table != nullptr ? table->Find(method) : nullptr;
  // The name is resolved now, so a misspelt method is reported where it is scheduled and not when
  // it comes due.
  if (invoke == nullptr) {
    Log::Error("Delayed call of '" + std::string(method) + "' on " + target.ToString() +
               ": no method of that name.");
    return;
  }
  const double due = world().time().timeAsDouble() + std::max(0.0f, delay);
  // The name is copied because the view may not outlive this call; CancelInvoke and IsInvoking
  // compare against it.
  calls_.push_back(Call{due, next_call_seq_++, Ref<Behaviour>(target), invoke, std::string(method), interval, false});
  std::push_heap(calls_.begin(), calls_.end(), CallLater{});
}

void Scheduler::CancelInvoke(const Behaviour& target, std::string_view method) {
  // Entries are flagged, not erased, which leaves the heap order intact; RunCalls drops them when
  // they reach the front.
  for (Call& c : calls_)
    if (c.target.get() == &target && c.method == method) c.cancelled = true;
  // The call being run has been taken out of calls_, so a method that cancels its own repetition
  // is caught here.
  if (running_call_ != nullptr && running_call_->target.get() == &target && running_call_->method == method)
    running_call_->cancelled = true;
}

void Scheduler::CancelInvoke(const Behaviour& target) {
  for (Call& c : calls_)
    if (c.target.get() == &target) c.cancelled = true;
  if (running_call_ != nullptr && running_call_->target.get() == &target)
    running_call_->cancelled = true;
}

bool Scheduler::IsInvoking(const Behaviour& target, std::string_view method) const {
  for (const Call& c : calls_)
    if (!c.cancelled && c.target.get() == &target && c.method == method) return true;
  // While a repeating call runs it still counts as scheduled, since it will be queued again. A
  // one-shot call that is running does not.
  const Call* r = running_call_;
  return r != nullptr && !r->cancelled && r->interval > 0.0f && r->target.get() == &target && r->method == method;
}

bool Scheduler::IsInvoking(const Behaviour& target) const {
  for (const Call& c : calls_)
    if (!c.cancelled && c.target.get() == &target) return true;
  const Call* r = running_call_;
  return r != nullptr && !r->cancelled && r->interval > 0.0f && r->target.get() == &target;
}

std::size_t Scheduler::pendingCallCount() const {
  return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) {
    return !c.cancelled && c.target.get() != nullptr;
  }));
}

void Scheduler::RunCalls() {
  const double now = world().time().timeAsDouble();
  // Calls scheduled from here on get a seq at or above the cutoff and wait for the next pass, so a
  // method that schedules itself with no delay cannot keep this loop going.
  const std::uint64_t cutoff = next_call_seq_;
  while (!calls_.empty() && Due(calls_.front().due, now)) {
    std::pop_heap(calls_.begin(), calls_.end(), CallLater{});
    Call call = std::move(calls_.back());
    calls_.pop_back();
    if (call.cancelled) continue;
    Behaviour* target = call.target.get();
    if (target == nullptr) continue;  // died with its object
    if (call.seq >= cutoff) {
      // It must leave the heap, or it would stay at the front and hide due calls behind it.
      deferred_calls_.push_back(std::move(call));
      continue;
    }
    running_call_ = &call;
    Guard(target, "delayed call", [&] { (*call.invoke)(*target, MethodArg{}); });
    running_call_ = nullptr;
    if (call.interval > 0.0f && !call.cancelled && call.target.get() != nullptr) {
      call.due += call.interval;
      // Missed repeats collapse into one: due 1.0, interval 0.1 and now 1.35 give 1.1, which is
      // already past, so the next run is at 1.45.
      if (Due(call.due, now)) call.due = now + call.interval;
      call.seq = next_call_seq_++;
      calls_.push_back(std::move(call));
      std::push_heap(calls_.begin(), calls_.end(), CallLater{});
    }
  }
  for (Call& c : deferred_calls_) {
    calls_.push_back(std::move(c));
    std::push_heap(calls_.begin(), calls_.end(), CallLater{});
  }
  deferred_calls_.clear();
}

// ---- Post queue --------------------------------------------------------------------------------

void Scheduler::Post(std::function<void()> action) {
  if (!action) return;
  // The stamp delays the action to a later frame: one posted in frame 10 is kept by that frame's
  // AfterFrame and runs in the next frame's.
  posts_.push_back(Posted{FrameStamp(), std::move(action)});
}

// ---- Fibers ------------------------------------------------------------------------------------

RoutineHandle Scheduler::StartFiber(std::coroutine_handle<> root, detail::FiberPromise& promise, Behaviour* host,
                                    std::shared_ptr<detail::CompletionState> done) {
  if (tearing_down_) {
    // The caller has already given up the coroutine, so refusing it means destroying the frame
    // here.
    root.destroy();
    return {};
  }
  std::uint32_t slot;
  if (!free_fibers_.empty()) {
    slot = free_fibers_.back();
    free_fibers_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(fibers_.size());
    fibers_.emplace_back();
  }
  Fiber& f = fibers_[slot];
  f.root = root;
  f.current = root;
  f.host = host;
  // The key still finds the host's list after the host reference has gone null; it is only
  // compared, never dereferenced.
  f.host_key = host;
  f.done = std::move(done);
  // Each use of a slot gets its own id, which is how a handle to an earlier fiber in the same slot
  // is recognised as stale.
  f.id = next_fiber_id_++;
  f.wait_id = 0;
  f.running = false;
  f.stop = false;
  promise.scheduler = this;
  promise.fiber = slot;
  ++live_fibers_;
  if (host != nullptr) Link(slot);
  // Taken before Resume, which may grow the table or even finish the fiber. The returned handle
  // can therefore already be over.
  const RoutineHandle handle{slot, f.id};
  Resume(slot);
  return handle;
}

void Scheduler::Link(std::uint32_t slot) {
  Fiber& f = fibers_[slot];
  BALLCOURSE_ASSERT(!f.linked && f.id != 0);
  // New fibers go to the head of the host's list: after slots 2 and 5 the map holds 5, whose next
  // is 2.
  auto [it, inserted] = host_fibers_.try_emplace(f.host_key, slot);
  f.prev = kNone;
  f.next = inserted ? kNone : it->second;
  if (!inserted) {
    fibers_[it->second].prev = slot;
    it->second = slot;
  }
  f.linked = true;
}

void Scheduler::Unlink(std::uint32_t slot) {
  Fiber& f = fibers_[slot];
  if (!f.linked) return;
  f.linked = false;
  if (f.next != kNone) fibers_[f.next].prev = f.prev;
  // A fiber with a predecessor is bridged over; a head hands the map entry to its successor; the
  // last one removes the key, so a host without fibers has no entry.
  if (f.prev != kNone) {
    fibers_[f.prev].next = f.next;
  } else if (f.next != kNone) {
    host_fibers_[f.host_key] = f.next;
  } else {
    host_fibers_.erase(f.host_key);
  }
  f.prev = f.next = kNone;
}

void Scheduler::Resume(std::uint32_t slot) {
  // Only a waiting fiber resumes: never a free slot, and never one already on the stack.
  BALLCOURSE_ASSERT(fibers_[slot].id != 0 && !fibers_[slot].running && !fibers_[slot].stop);
  std::coroutine_handle<> h = fibers_[slot].current;
  BALLCOURSE_ASSERT(h && !h.done());
  fibers_[slot].running = true;
  // The wait is used up: any entry still queued under the old id now fails Waiting.
  fibers_[slot].wait_id = 0;
  h.resume();
  // The fiber table may have grown while the fiber ran.
  Fiber& f = fibers_[slot];
  f.running = false;
  // A stop requested while the fiber ran takes effect here, once its frame is off the stack. A
  // body that returned or threw has reached its final suspend, so root.done() is true.
  if (f.stop || f.root.done()) Release(slot);
}

void Scheduler::Release(std::uint32_t slot) {
  Fiber& f = fibers_[slot];
  BALLCOURSE_ASSERT(f.id != 0 && !f.running && live_fibers_ > 0);
  Unlink(slot);
  std::coroutine_handle<> root = f.root;
  std::shared_ptr<detail::CompletionState> done = std::move(f.done);
  f.root = f.current = {};
  f.host = nullptr;
  f.host_key = nullptr;
  f.id = 0;
  f.wait_id = 0;
  f.stop = false;
  f.running = false;
  free_fibers_.push_back(slot);
  --live_fibers_;
  // The frame's destructors may start or stop other fibers; the slot is already free.
  if (root) root.destroy();
  // Signalled last, with the frame gone, and for stopped fibers as well as finished ones, so
  // waiters are not left hanging after a stop.
  if (done) done->Signal();
}

void Scheduler::Stop(RoutineHandle handle) {
  if (handle.id == 0 || handle.slot >= fibers_.size()) return;
  Fiber& f = fibers_[handle.slot];
  // The slot was freed or reused since the handle was made, so there is nothing to stop.
  if (f.id != handle.id) return;
  if (f.running) {
    // A running frame cannot be destroyed under itself, so it is marked and Resume releases it at
    // its next suspension. Unlinking now keeps a later StopHost from finding it.
    f.stop = true;
    Unlink(handle.slot);
  } else {
    Release(handle.slot);
  }
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  return handle.id != 0 && handle.slot < fibers_.size() && fibers_[handle.slot].id == handle.id &&
         !fibers_[handle.slot].stop;
}

void Scheduler::StopAll(const Behaviour& host) { StopHost(&host); }

void Scheduler::StopHost(const Object* key) {
  auto it = host_fibers_.find(key);
  if (it == host_fibers_.end()) return;
  // Collect first: destroying a frame may start or stop other routines of this host.
  std::vector<RoutineHandle> victims;
  for (std::uint32_t s = it->second; s != kNone; s = fibers_[s].next) victims.push_back({s, fibers_[s].id});
  // Stop compares ids, so a victim that an earlier one already ended is skipped.
  for (const RoutineHandle& h : victims) Stop(h);
}

const Object* Scheduler::HostOf(std::uint32_t fiber) const {
  return fiber < fibers_.size() ? fibers_[fiber].host.get() : nullptr;
}

void Scheduler::BehaviourDisabled(Behaviour& behaviour) { StopHost(&behaviour); }

void Scheduler::ObjectDestroying(Object& object) { StopHost(&object); }

// ---- Waits -------------------------------------------------------------------------------------

std::uint64_t Scheduler::Suspend(std::uint32_t fiber, std::coroutine_handle<> h) {
  Fiber& f = fibers_[fiber];
  // This can be a nested task's coroutine and not the root; waking must continue the one that
  // actually suspended.
  f.current = h;
  f.wait_id = next_wait_id_++;
  return f.wait_id;
}

bool Scheduler::Waiting(std::uint32_t fiber, std::uint64_t wait_id) const {
  // The id check rejects entries from an earlier wait as well as from a former fiber in a reused
  // slot.
  const Fiber& f = fibers_[fiber];
  return f.id != 0 && f.wait_id == wait_id && !f.running && !f.stop;
}

void Scheduler::WaitTime(std::uint32_t fiber, std::coroutine_handle<> h, float seconds, bool realtime) {
  const std::uint64_t id = Suspend(fiber, h);
  const Time& t = world().time();
  const double now = realtime ? t.unscaledTimeAsDouble() : t.timeAsDouble();
  std::vector<TimeWait>& heap = realtime ? real_waits_ : game_waits_;
  // Negative times count as zero, so the wait is due at once but still passes through the queue.
  heap.push_back(TimeWait{now + std::max(0.0f, seconds), id, fiber});
  std::push_heap(heap.begin(), heap.end(), WaitLater{});
}

void Scheduler::WaitFrame(std::uint32_t fiber, std::coroutine_handle<> h) {
  const std::uint64_t id = Suspend(fiber, h);
  frame_waits_.push_back(StampedWait{FrameStamp(), id, fiber});
}

void Scheduler::WaitPhysicsStep(std::uint32_t fiber, std::coroutine_handle<> h) {
  const std::uint64_t id = Suspend(fiber, h);
  physics_waits_.push_back(StampedWait{physics_steps_, id, fiber});
}

void Scheduler::WaitCondition(std::uint32_t fiber, std::coroutine_handle<> h,
                              const std::function<bool()>* condition) {
  const std::uint64_t id = Suspend(fiber, h);
  conditions_.push_back(ConditionWait{condition, id, fiber});
}

// Files no entry: the wake-up arrives through MakeReady, which must be given the id returned here.
std::uint64_t Scheduler::WaitCompletion(std::uint32_t fiber, std::coroutine_handle<> h) { return Suspend(fiber, h); }

void Scheduler::MakeReady(std::uint32_t fiber, std::uint64_t wait_id) {
  if (tearing_down_) return;
  ready_.push_back(ReadyWait{wait_id, fiber});
}

// ---- Frame hooks -------------------------------------------------------------------------------

void Scheduler::FixedStep(float /*fixed_dt*/) {
  // Counting first makes earlier waits older than this step: one stamped 7 resumes when the count
  // turns 8, and if it waits again it is stamped 8 and held for step 9.
  ++physics_steps_;
  stamped_scratch_.swap(physics_waits_);
  for (const StampedWait& w : stamped_scratch_) {
    if (!Waiting(w.fiber, w.wait_id)) continue;
    if (w.stamp < physics_steps_) {
      Resume(w.fiber);
    } else {
      physics_waits_.push_back(w);
    }
  }
  stamped_scratch_.clear();
  DrainReady();
}

void Scheduler::AfterFrame() {
  const std::int64_t frame = FrameStamp();

  // Swapping lets actions post more while the loop runs: those land in posts_, not in the vector
  // being walked.
  posts_scratch_.swap(posts_);
  for (Posted& p : posts_scratch_) {
    if (p.stamp < frame) {
      Guard(nullptr, "posted action", p.action);
    } else {
      posts_.push_back(std::move(p));
    }
  }
  posts_scratch_.clear();

  RunCalls();

  // One cutoff serves both clocks, so a fiber woken from a game wait cannot also finish a new
  // zero-length real-time wait this frame. It is taken after posts and calls, so waits begun by
  // those can still end in this pass.
  const std::uint64_t cutoff = next_wait_id_;
  const Time& t = world().time();
  RunTimeWaits(game_waits_, t.timeAsDouble(), cutoff);
  RunTimeWaits(real_waits_, t.unscaledTimeAsDouble(), cutoff);

  stamped_scratch_.swap(frame_waits_);
  for (const StampedWait& w : stamped_scratch_) {
    if (!Waiting(w.fiber, w.wait_id)) continue;
    // A fiber that waits for a frame in frame 10 is kept during that frame's pass and resumes in
    // frame 11.
    if (w.stamp < frame) {
      Resume(w.fiber);
    } else {
      frame_waits_.push_back(w);
    }
  }
  stamped_scratch_.clear();

  RunConditions();
  DrainReady();
}

void Scheduler::RunTimeWaits(std::vector<TimeWait>& heap, double now, std::uint64_t cutoff) {
  while (!heap.empty() && Due(heap.front().due, now)) {
    std::pop_heap(heap.begin(), heap.end(), WaitLater{});
    // Copied out, because resuming the fiber may push to this heap and move its storage.
    const TimeWait w = heap.back();
    heap.pop_back();
    if (!Waiting(w.fiber, w.wait_id)) continue;
    if (w.wait_id >= cutoff) {
      deferred_waits_.push_back(w);
      continue;
    }
    Resume(w.fiber);
  }
  for (const TimeWait& w : deferred_waits_) {
    heap.push_back(w);
    std::push_heap(heap.begin(), heap.end(), WaitLater{});
  }
  deferred_waits_.clear();
}

void Scheduler::RunConditions() {
  conditions_scratch_.swap(conditions_);
  for (const ConditionWait& w : conditions_scratch_) {
    // Checked before the condition is touched: the queue holds only a pointer, which a stopped
    // fiber may have taken with it.
    if (!Waiting(w.fiber, w.wait_id)) continue;
    bool met = false;
    const bool ok = Guard(HostOf(w.fiber), "routine condition", [&] { met = (*w.condition)(); });
    if (!ok) {
      // A condition that throws ends its routine; kept in the queue, it would be tried again every
      // frame.
      Stop({w.fiber, fibers_[w.fiber].id});
    } else if (met) {
      Resume(w.fiber);
    } else {
      conditions_.push_back(w);
    }
  }
  conditions_scratch_.clear();
}

void Scheduler::DrainReady() {
  // Index loop: fibers resumed here may signal further completions, which run in this pass.
  for (std::size_t i = 0; i < ready_.size(); ++i) {
    // Copied, since a signal during Resume appends to ready_ and may reallocate it.
    const ReadyWait w = ready_[i];
    // If the fiber was stopped after the signal, its id no longer matches and the entry is passed
    // over.
    if (Waiting(w.fiber, w.wait_id)) Resume(w.fiber);
  }
  ready_.clear();
}

// ---- Game-facing functions ---------------------------------------------------------------------

void Invoke(Behaviour& target, std::string_view method, float delay) {
  target.world().Service<Scheduler>().Invoke(target, method, delay);
}
void InvokeRepeating(Behaviour& target, std::string_view method, float delay, float interval) {
  target.world().Service<Scheduler>().InvokeRepeating(target, method, delay, interval);
}
void CancelInvoke(const Behaviour& target, std::string_view method) {
  target.world().Service<Scheduler>().CancelInvoke(target, method);
}
void CancelInvoke(const Behaviour& target) { target.world().Service<Scheduler>().CancelInvoke(target); }
bool IsInvoking(const Behaviour& target, std::string_view method) {
  return target.world().Service<Scheduler>().IsInvoking(target, method);
}
bool IsInvoking(const Behaviour& target) { return target.world().Service<Scheduler>().IsInvoking(target); }

}  // namespace platform
