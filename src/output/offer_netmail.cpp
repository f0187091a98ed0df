#include "output/offer_netmail.h"

#include "screen/screen.h"

namespace nodapex {

// Until the netmail dialog is built, the summary stays up until a key.
void OfferNetmail() {
  ClearArea(1, 25, 80, 25, 0, 7);
  WriteAt(1, 25, 0, 7, " Press any key to continue ");
  ReadKey();
}

}  // namespace nodapex
