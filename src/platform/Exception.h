#pragma once
#include <stdexcept>
#include <string>

// The one error type of the program; its message is shown to the user as is.
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Ends the running handler without a word: the user has already answered,
// so there is nothing to show.
class EAbort : public Exception {
  public:
    EAbort() : Exception("") {}
};
