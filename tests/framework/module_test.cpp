/*
 * Tests loading a shared library at run time and storage that keeps a separate value for each
 * thread. The module tests use the project's own built library as the real one and a file name
 * that does not exist as the missing one. The storage tests let several threads use one object,
 * then two objects on one thread, and last the platform functions below them with an invalid key.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "framework/shared_module.h"
#include "framework/thread_specific_data.h"
#include "platform/thread_data.h"
#include "tests/support/built_library.h"

namespace {

// Load answers 0 for success and 1 for failure, the reverse of a truth value. A null or empty path
// fails in the same way as a missing file.
TEST(SharedModule, MissingLibraryIsNotLoaded) {
  std::unique_ptr<CSharedModule> module(new CWinSharedModule);
  EXPECT_EQ(module->GetHandle(), nullptr);
  const std::string missing = std::string(QUVAX_TEST_BIN_DIR) + "/no-such-library-here.bin";
  EXPECT_EQ(module->Load(missing.c_str()), 1u);
  EXPECT_EQ(module->GetHandle(), nullptr);
  EXPECT_EQ(module->GetProcedure("QuvaxInitialize"), nullptr);
  module->Unload();  // nothing loaded: nothing happens
  EXPECT_EQ(module->GetHandle(), nullptr);
  EXPECT_EQ(module->Load(nullptr), 1u);
  EXPECT_EQ(module->Load(""), 1u);
}

TEST(SharedModule, LoadsALibraryAndFindsItsProcedures) {
  std::unique_ptr<CSharedModule> module(new CWinSharedModule);
  const std::string path = quvax::testing::BuiltLibraryPath();
  ASSERT_EQ(module->Load(path.c_str()), 0u);
  EXPECT_NE(module->GetHandle(), nullptr);
  EXPECT_NE(module->GetProcedure("QuvaxInitialize"), nullptr);
  EXPECT_NE(module->GetProcedure("QuvaxGetCameraZTA"), nullptr);
  EXPECT_EQ(module->GetProcedure("QuvaxNoSuchFunction"), nullptr);
  EXPECT_EQ(module->GetProcedure(nullptr), nullptr);
  // Loading again replaces the module; a failed load leaves none.
  ASSERT_EQ(module->Load(path.c_str()), 0u);
  EXPECT_NE(module->GetProcedure("QuvaxTerminate"), nullptr);
  // The failed load follows a good one, so the null handle shows that the earlier library was
  // given up as well. The object stays usable: the next Load succeeds.
  EXPECT_EQ(module->Load("no-such-library-here.bin"), 1u);
  EXPECT_EQ(module->GetHandle(), nullptr);
  ASSERT_EQ(module->Load(path.c_str()), 0u);
  module->Unload();
  EXPECT_EQ(module->GetHandle(), nullptr);
  EXPECT_EQ(module->GetProcedure("QuvaxInitialize"), nullptr);
}

TEST(ThreadSpecificData, EachThreadReadsItsOwnValue) {
  std::unique_ptr<CThreadSpecificData> data(new CWinThreadSpecificData);
  // The check is made through the derived type; without a valid slot the results below would mean
  // nothing.
  ASSERT_TRUE(static_cast<CWinThreadSpecificData*>(data.get())->IsValid());
  int main_value = 0;
  EXPECT_EQ(data->GetValue(), nullptr);
  EXPECT_NE(data->SetValue(&main_value), 0u);

  // Both workers store before either reads, so a shared slot would show.
  std::atomic<int> stored{0};
  int first_value = 1;
  int second_value = 2;
  void* first_read = nullptr;
  void* second_read = nullptr;
  // Starts as a non-null pointer so that the final null can only have come from GetValue.
  void* unset_read = &main_value;
  auto worker = [&](int* value, void** read) {
    const bool ok = data->SetValue(value) != 0;
    // Counted even when SetValue failed, or the other worker would wait for the second store for
    // ever.
    ++stored;
    while (stored.load() < 2) std::this_thread::yield();
    *read = ok ? data->GetValue() : nullptr;
  };
  std::thread first(worker, &first_value, &first_read);
  std::thread second(worker, &second_value, &second_read);
  first.join();
  second.join();
  // Runs after both workers have ended, so a value left behind by either of them would show here.
  std::thread unset([&] { unset_read = data->GetValue(); });
  unset.join();

  EXPECT_EQ(first_read, &first_value);
  EXPECT_EQ(second_read, &second_value);
  EXPECT_EQ(unset_read, nullptr);
  EXPECT_EQ(data->GetValue(), &main_value);
}

TEST(ThreadSpecificData, SeparateObjectsKeepSeparateValues) {
  CWinThreadSpecificData a;
  CWinThreadSpecificData b;
  int x = 0;
  int y = 0;
  a.SetValue(&x);
  b.SetValue(&y);
  EXPECT_EQ(a.GetValue(), &x);
  EXPECT_EQ(b.GetValue(), &y);
  // Storing null is a success, so a null from GetValue does not tell a cleared value from one
  // never set.
  EXPECT_NE(b.SetValue(nullptr), 0u);
  EXPECT_EQ(b.GetValue(), nullptr);
  EXPECT_EQ(a.GetValue(), &x);
}

TEST(ThreadSpecificData, InvalidIndexFailsWithoutAskingThePlatform) {
  namespace platform = quvax::platform;
  int value = 0;
  EXPECT_FALSE(platform::SetThreadData(platform::kInvalidThreadDataKey, &value));
  EXPECT_EQ(platform::GetThreadData(platform::kInvalidThreadDataKey), nullptr);
  // Has no result to check; freeing the invalid key only has to return.
  platform::FreeThreadData(platform::kInvalidThreadDataKey);
}

}  // namespace
