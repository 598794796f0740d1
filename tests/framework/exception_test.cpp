#include "framework/dax_exception.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

TEST(Exception, CopyCarriesTheCode) {
  const CDaxException original(171);
  const CDaxException copy(original);  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_EQ(copy.GetCode(), 171u);
  try {
    throw copy;
  } catch (const CDaxException& caught) {
    EXPECT_EQ(caught.GetCode(), 171u);
  }
}

template <typename E>
DaxResult CodeOf(E e) {
  try {
    throw e;
  } catch (...) {
    return CodeOfCurrentException();
  }
}

TEST(Exception, EdgeCodesForEveryException) {
  EXPECT_EQ(CodeOf(CDaxException(44)), 44u);
  EXPECT_EQ(CodeOf(std::bad_alloc()), kErrNoMemory);
  EXPECT_EQ(CodeOf(std::length_error("vector")), kErrNoMemory);
  EXPECT_EQ(CodeOf(17), kErrNoMemory);
}

}  // namespace
