/*
 * Joins name, version and notice into one literal at compile time.
 */
#include "record/copyright_notice.h"

#include "record/version.h"

namespace nodapex {

const char* const kCopyrightNotice =
    "Nodapex " NODAPEX_VERSION " Copyright (C) 2026 The Nodapex Developers";

}  // namespace nodapex
