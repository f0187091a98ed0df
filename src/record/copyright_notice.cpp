#include "record/copyright_notice.h"

namespace nodapex {

const char* const kCopyrightNotice = "Nodapex 3.26 Copyright (C) 2026 The Nodapex Developers";

}  // namespace nodapex
