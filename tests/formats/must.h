#pragma once
// The value of a sys::Result a test needs to go on; a failure is reported with its reason
// and a default value returned.
#include <gtest/gtest.h>

#include <utility>

#include "sys/result.h"

namespace testing_result {

template <class T>
T must(sys::Result<T>&& result) {
  if (!result) {
    ADD_FAILURE() << result.error();
    return T{};
  }
  return std::move(result.value());
}

}  // namespace testing_result
