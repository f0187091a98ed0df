// Names matched without regard to letter case, as on DOS: the one comparison
// and the one resolver every file operation of the program goes through.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace nodapex {

// True when two native names differ at most in the case of their letters:
// "a" to "z" and the eight code page 437 letters with a capital (ä, ü, ö, å,
// æ, é, ñ, ç), as DOS compared names. Everything else, characters code page
// 437 lacks and bytes that are no UTF-8 included, must be the same.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The entries of directory `dir` ("" is the current one) whose names equal
// `name` without regard to case, the one spelled exactly so first, each as
// `dir` / entry. None when the directory cannot be read.
std::vector<NativePath> EntriesNamed(const NativePath& dir, std::string_view name);

// The entry `name` of directory `dir` as the file system spells it: `name`
// itself when it exists so, else the first entry equal to it without regard
// to case; `name` as given when there is none, and then `found` is false.
NativePath FindEntry(const NativePath& dir, std::string_view name, bool* found = nullptr);

// Resolves a native path part by part with FindEntry. The parts from the
// first one that matches nothing on are kept as given, so the result can
// also be created.
NativePath ResolveNative(std::string_view path);

}  // namespace nodapex
