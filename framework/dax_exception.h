// The exception that carries a result code to the end of a multi-step
// operation; the same operation catches it and answers the code.
#pragma once

#include <exception>

#include "framework/result_codes.h"

class CDaxException : public std::exception {
 public:
  explicit CDaxException(DaxResult code) noexcept : code_(code) {}
  CDaxException(const CDaxException& other) noexcept = default;
  CDaxException& operator=(const CDaxException& other) noexcept = default;
  ~CDaxException() override;

  DaxResult GetCode() const noexcept { return code_; }

 private:
  DaxResult code_;
};

// The code of the exception being handled, for catch (...) blocks at the
// library's edges: its own code for CDaxException, 3 for everything else
// (allocation failures and the containers' length errors alike).
DaxResult CodeOfCurrentException() noexcept;
