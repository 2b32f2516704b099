#pragma once

// Test support: a check that a call throws a given exception type with a given message.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace feldstamm::test {

// Success when `call` throws exactly an exception of type E (or derived)
// whose what() is `message`, byte for byte.
template <typename E, typename F>
::testing::AssertionResult throwsWithMessage(F&& call, const std::string& message) {
  try {
    call();
  } catch (const E& e) {
    if (message == e.what()) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "threw " << typeid(E).name() << " with \"" << e.what() << "\", expected \""
                                         << message << "\"";
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "threw another type: " << typeid(e).name() << " \"" << e.what() << "\"";
  } catch (...) {
    return ::testing::AssertionFailure() << "threw something that is no std::exception";
  }
  return ::testing::AssertionFailure() << "threw nothing";
}

}  // namespace feldstamm::test
