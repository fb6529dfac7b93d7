// The error raised when an authored data document breaks a rule: names the file, the place, and what was
// expected.
#pragma once

#include <stdexcept>
#include <string>

namespace vt {

class DataError : public std::runtime_error {
 public:
  // file: path as given to the loader; place: a JSON pointer or a short description ("/maps/0/actions/2");
  // expected: what the rule asks for ("a number between 1 and 3").
  DataError(std::string file, std::string place, std::string expected)
      : std::runtime_error(file + ": at " + (place.empty() ? std::string("/") : place) + ": " + expected),
        file_(std::move(file)),
        place_(std::move(place)),
        expected_(std::move(expected)) {}

  const std::string& File() const { return file_; }
  const std::string& Place() const { return place_; }
  const std::string& Expected() const { return expected_; }

 private:
  std::string file_, place_, expected_;
};

}  // namespace vt
