#include "framework/dax_exception.h"

#include <new>

// Out of line so the class has one home for its virtual table.
CDaxException::~CDaxException() = default;

DaxResult CodeOfCurrentException() noexcept {
  try {
    throw;
  } catch (const CDaxException& e) {
    return e.GetCode();
  } catch (...) {
    return kErrNoMemory;
  }
}
