#include "app/node_application.h"

namespace nodapex {

NodeApplication application;

const char* const kCopyrightNotice = "Nodapex 3.26 Copyright (C) 2026 The Nodapex Developers";

}  // namespace nodapex
