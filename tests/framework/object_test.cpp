/*
 * Checks how a CDaxObject lives and dies through its two reference counts, and how children,
 * stored properties and observers behave on it. A probe starts with an external count of 0 and an
 * internal count of 1, and it dies when both are 0, which adds 1 to an int owned by the test. Call
 * order matters, since the release that ends the last hold frees the object. Observers are
 * registered globally, so they have to be taken off again before the test that added them ends.
 */
#include "framework/object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its own destructions, so a test can tell exactly when an object dies.
class Probe : public CDaxObject {
 public:
  explicit Probe(int* deaths, CDaxObject* parent = nullptr, std::uint32_t properties = 0)
      : CDaxObject(42, parent, properties), deaths_(deaths) {}
  ~Probe() override { ++*deaths_; }

 private:
  // Belongs to the test and must outlive the probe. When the probe is a local too, declare the int
  // first, as locals are destroyed in reverse order.
  int* deaths_;
};

struct CountStep {
  char op;  // R retain, r release, I internal retain, i internal release
  std::uint32_t answer;
  bool destroyed_after;
};

struct CountCase {
  const char* name;
  std::vector<CountStep> steps;
};

class CountRules : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountRules, AnswersAndDestroysExactlyWhenBothCountsReachZero) {
  int deaths = 0;
  auto* object = new Probe(&deaths);
  for (const CountStep& step : GetParam().steps) {
    // Stops before a call through a dangling pointer if a row goes on after the step that
    // destroyed the object.
    ASSERT_EQ(deaths, 0) << "step after destruction";
    std::uint32_t answer = 0;
    switch (step.op) {
      case 'R': answer = object->Retain(); break;
      case 'r': answer = object->Release(); break;
      case 'I': answer = object->InternalRetain(); break;
      case 'i': answer = object->InternalRelease(); break;
    }
    EXPECT_EQ(answer, step.answer) << "op " << step.op;
    EXPECT_EQ(deaths, step.destroyed_after ? 1 : 0) << "op " << step.op;
  }
  if (deaths == 0) delete object;
}

// In HandedToHost, R gives external 1, i gives internal 0 without destroying, and r takes the
// external count to 0 and destroys. ReleaseAtZeroExternal shows that r at 0 answers 0 and leaves
// the object alive while the internal hold remains. The names become test names, so they must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Object, CountRules,
    ::testing::Values(
        CountCase{"HandedToHost", {{'R', 1, false}, {'i', 0, false}, {'r', 0, true}}},
        CountCase{"ReleaseAtZeroExternal", {{'r', 0, false}, {'r', 0, false}, {'i', 0, true}}},
        CountCase{"ExternalTwoInternalOne",
                  {{'R', 1, false}, {'R', 2, false}, {'i', 0, false}, {'r', 1, false}, {'r', 0, true}}},
        CountCase{"InternalOnly", {{'I', 2, false}, {'i', 1, false}, {'i', 0, true}}},
        CountCase{"ExternalOutlivesInternal", {{'R', 1, false}, {'I', 2, false}, {'r', 0, false},
                                               {'i', 1, false}, {'i', 0, true}}}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(Object, ReleaseOfZeroCountsDoesNotDestroy) {
  int deaths = 0;
  auto* object = new Probe(&deaths);
  object->Retain();
  object->InternalRelease();
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(deaths, 1);
}

TEST(Object, RetainSaturatesInsteadOfWrapping) {
  int deaths = 0;
  auto* object = new Probe(&deaths);
  // 65535 retains fill the count to 0xFFFF. The next one leaves it there, so the release after it
  // gives 0xFFFE.
  for (int i = 0; i < 0xFFFF; ++i) object->Retain();
  EXPECT_EQ(object->Retain(), 0xFFFFu);
  EXPECT_EQ(object->GetExternalCount(), 0xFFFF);
  EXPECT_EQ(object->Release(), 0xFFFEu);
  EXPECT_EQ(deaths, 0);
  delete object;
}

// A child made with a parent adds an internal hold on it, and AddChild adds one on the child.
// After dropped gives up its first hold, the parent stands at 3, kept at 2 and dropped at 1. The
// dying parent lets go of both children: dropped reaches 0 and dies, kept goes to 1 and lives on.
TEST(Object, DestroyingParentReleasesEachChildOnce) {
  int parent_deaths = 0;
  int child_deaths = 0;
  auto* parent = new Probe(&parent_deaths);
  auto* kept = new Probe(&child_deaths, parent);  // holds its parent
  auto* dropped = new Probe(&child_deaths, parent);
  parent->AddChild(kept);
  parent->AddChild(dropped);
  dropped->InternalRelease();  // only the parent holds this one now
  EXPECT_EQ(parent->GetInternalCount(), 3);  // its own hold plus one per child
  parent->InternalRelease();                  // children still hold it
  parent->InternalRelease();
  EXPECT_EQ(parent_deaths, 0);
  parent->InternalRelease();  // last hold: destroys, unlinking the children
  EXPECT_EQ(parent_deaths, 1);
  EXPECT_EQ(child_deaths, 1);
  EXPECT_EQ(kept->GetParent(), nullptr);
  EXPECT_EQ(kept->GetInternalCount(), 1);
  kept->InternalRelease();
  EXPECT_EQ(child_deaths, 2);
}

TEST(Object, ChildSlotsOfTheBase) {
  int deaths = 0;
  // A probe on the stack must keep its first internal hold, because the last release would delete
  // memory that did not come from new.
  Probe object(&deaths);
  std::uint32_t count = 7;
  EXPECT_EQ(object.GetChildCount(&count), kErrNoChildLoading);
  EXPECT_EQ(count, 0u);
  CDaxObject* child = &object;
  EXPECT_EQ(object.GetChildAtIndex(-1, &child), kErrInvalidParameter);
  EXPECT_EQ(child, nullptr);

  auto* a = new Probe(&deaths);
  object.AddChild(a);
  a->InternalRelease();
  EXPECT_EQ(object.GetChildCount(&count), kDaxOk);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(object.GetChildAtIndex(0, &child), kDaxOk);
  EXPECT_EQ(child, a);
  EXPECT_EQ(object.GetChildAtIndex(1, &child), kErrInvalidParameter);
  EXPECT_EQ(child, nullptr);
  object.RemoveChild(a);
  EXPECT_EQ(deaths, 1);
}

// Two AddChild calls make the count 1 + 2 = 3. One RemoveChild drops both nodes and brings it back
// to 1.
TEST(Object, ChildAddedTwiceIsReleasedOncePerNode) {
  int deaths = 0;
  Probe parent(&deaths);
  auto* child = new Probe(&deaths);
  parent.AddChild(child);
  parent.AddChild(child);
  EXPECT_EQ(child->GetInternalCount(), 3);
  parent.RemoveChild(child);
  EXPECT_EQ(child->GetInternalCount(), 1);
  child->InternalRelease();
  EXPECT_EQ(deaths, 1);
}

TEST(Object, FindChildByNameSkipsUnnamedChildren) {
  int deaths = 0;
  Probe parent(&deaths);
  auto* child = new Probe(&deaths);
  parent.AddChild(child);
  EXPECT_EQ(parent.FindChildByName("anything"), nullptr);
  EXPECT_EQ(parent.FindChildByName(nullptr), nullptr);
  // Gives up the parent's hold as well: the count goes from 2 to 1, so the release below is the
  // last one.
  parent.DetachChildren(nullptr);
  EXPECT_EQ(child->IsDetached(), 1u);
  child->InternalRelease();
  EXPECT_EQ(deaths, 1);
}

// With properties left at 0 there is no list to search or add to. The size query still clears both
// outputs, which is why they start at 9.
TEST(Object, PropertySlotsWithoutListAnswer80) {
  int deaths = 0;
  Probe object(&deaths);
  std::uint32_t type = 9, size = 9;
  char buffer[4];
  EXPECT_EQ(object.GetPropertySize(0x8, 0, &type, &size), kErrPropertyNotAvailable);
  EXPECT_EQ(type, 0u);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(object.GetPropertyData(0x8, 0, sizeof buffer, buffer), kErrPropertyNotAvailable);
  EXPECT_EQ(object.SetPropertyData(0x8, 0, sizeof buffer, buffer), kErrPropertyNotAvailable);
  EXPECT_EQ(object.GetPropertyDesc(0x8, buffer), kErrPropertyNotAvailable);
  EXPECT_EQ(object.AddProperty(0x8, buffer, 4, 0), nullptr);
}

TEST(Object, StoredPropertiesKeyedByIdAndParameter) {
  int deaths = 0;
  Probe object(&deaths, nullptr, 1);
  const std::uint32_t five = 5, six = 6;
  ASSERT_NE(object.AddProperty(0x8, &five, 0xFFFFFFFF, 5), nullptr);
  ASSERT_NE(object.AddProperty(0x8, &six, 0xFFFFFFFF, 6), nullptr);
  std::uint32_t type = 0, size = 0, value = 0;
  EXPECT_EQ(object.GetPropertySize(0x8, 5, &type, &size), kDaxOk);
  EXPECT_EQ(type, 8u);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(object.GetPropertyData(0x8, 6, sizeof value, &value), kDaxOk);
  EXPECT_EQ(value, 6u);
  std::uint16_t small = 0;
  EXPECT_EQ(object.GetPropertyData(0x8, 6, sizeof small, &small), kErrBufferTooSmall);
  EXPECT_EQ(object.GetPropertySize(0x8, 7, &type, &size), kErrPropertyNotAvailable);  // LoadProperty of the base

  object.RemoveProperty(0x8, 5);
  EXPECT_EQ(object.GetPropertyData(0x8, 5, sizeof value, &value), kErrPropertyNotAvailable);
  EXPECT_EQ(object.GetPropertyData(0x8, 6, sizeof value, &value), kDaxOk);
  // Puts parameter 5 back so that two entries share the id. The parameter -1 then removes both at
  // once.
  object.AddProperty(0x8, &five, 4, 5);
  object.RemoveProperty(0x8, -1);
  EXPECT_EQ(object.GetPropertyData(0x8, 5, sizeof value, &value), kErrPropertyNotAvailable);
  EXPECT_EQ(object.GetPropertyData(0x8, 6, sizeof value, &value), kErrPropertyNotAvailable);
}

struct ObserverLog {
  std::vector<std::string> calls;
};

void ObserveA(std::uint32_t event, CDaxObject*, void* context) {
  static_cast<ObserverLog*>(context)->calls.push_back("A" + std::to_string(event));
}
void ObserveB(std::uint32_t event, CDaxObject*, void* context) {
  static_cast<ObserverLog*>(context)->calls.push_back("B" + std::to_string(event));
}

// The observer needs its own handle to unregister, and that is known only once registration has
// returned, so it is kept in a global.
DaxObjectObserver* g_self_removing = nullptr;
void ObserveAndLeave(std::uint32_t, CDaxObject*, void*) {
  UnregisterObjectObserver(g_self_removing);
  g_self_removing = nullptr;
}

// Event 0 comes with construction and event 1 with destruction. Both observers write to log, so
// they must be unregistered before it goes out of scope.
TEST(Object, ObserversCalledInRegistrationOrder) {
  ObserverLog log;
  DaxObjectObserver* a = RegisterObjectObserver(ObserveA, &log);
  DaxObjectObserver* b = RegisterObjectObserver(ObserveB, &log);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  int deaths = 0;
  delete new Probe(&deaths);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"A0", "B0", "A1", "B1"}));
  UnregisterObjectObserver(a);
  UnregisterObjectObserver(b);
  delete new Probe(&deaths);
  EXPECT_EQ(log.calls.size(), 4u);
}

TEST(Object, ObserverMayUnregisterItselfWhileCalled) {
  ObserverLog log;
  g_self_removing = RegisterObjectObserver(ObserveAndLeave, nullptr);
  DaxObjectObserver* b = RegisterObjectObserver(ObserveB, &log);
  int deaths = 0;
  delete new Probe(&deaths);
  EXPECT_EQ(g_self_removing, nullptr);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"B0", "B1"}));
  UnregisterObjectObserver(b);
}

}  // namespace
