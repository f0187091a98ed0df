// The address check on any typed text.

#include "fuzz_input.h"
#include "record/node_application.h"
#include "record/validate_address.h"

using namespace nodapex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Text typed(std::string(reinterpret_cast<const char*>(data), size));
  Text address = typed;
  // The check can only clear this flag, so it has to start true for the verdict to mean anything.
  application.addressValid = true;
  ValidateAddress(address);
  FUZZ_CHECK(address.size() == typed.size());
  FUZZ_CHECK(address.str().find_first_of(":/") == std::string::npos);
  AddressParts parts = SplitAddress(typed);
  // SplitAddress gets the text as typed and must agree with the check; its node is the third word
  // of the rewritten address, as 7 in 1:482/7.
  FUZZ_CHECK(parts.valid == application.addressValid);
  FUZZ_CHECK(parts.node == ExtractWords(address, 3, 1));
  if (application.addressValid) {
    FUZZ_CHECK(WordCount(address) >= 3);
    for (int word = 1; word <= 3; ++word) FUZZ_CHECK(IsNumber(ExtractWords(address, word, 1)));
  }
  // It never sets the flag.
  application.addressValid = false;
  // The first call rewrote the text, so start again from what was typed.
  address = typed;
  ValidateAddress(address);
  FUZZ_CHECK(!application.addressValid);
  return 0;
}
