// The program's name and copyright notice (title frame and tear lines).
#pragma once

namespace nodapex {

extern const char* const kCopyrightNotice;

}  // namespace nodapex
