// The offer to post the application as netmail.
#pragma once

namespace nodapex {

// Offers to post the application as netmail; the summary box is still open.
void OfferNetmail();

}  // namespace nodapex
