// What the fuzz targets share: taking arguments from the input's bytes, a
// check that stops with the failed condition, and a scratch file to read.
//
// A target is one file, tests/fuzz/NAME.cpp, defining LLVMFuzzerTestOneInput,
// and seeds in tests/fuzz/corpus/NAME/. libFuzzer runs it (make fuzz); the
// replay driver runs it over the seeds in the normal build (make test).
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition)                                                        \
  do {                                                                               \
    if (!(condition)) {                                                              \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                  \
    }                                                                                \
  } while (0)

namespace nodapex::fuzz {

// Reads arguments off the front of the input; the rest is the text or file.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // A count or width: small values mostly, and the edges of int.
  int Int() {
    static const int kEdges[] = {INT_MIN, INT_MIN + 1, -256, -255, 80, 81, 127, 128,
                                 129, 254, 255, 256, 257, 1000, INT_MAX - 1, INT_MAX};
    std::uint8_t b = Byte();
    return b < 240 ? b - 40 : kEdges[b - 240];
  }
  std::string Rest() {
    std::string rest(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
    pos_ = size_;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// A file in a directory of the process's own, rewritten for each input: the
// file readers are fuzzed through the file system they really read.
const std::string& ScratchFile(const std::string& bytes);

}  // namespace nodapex::fuzz
