#include "screen/tty/term_caps.h"

#include <algorithm>

#include "screen/tty/terminfo.h"

namespace nodapex {

namespace {

// Each capability by its terminfo name, and where the record keeps it.
template <typename Value>
struct Capability {
  const char* name;
  Value TerminalCaps::*member;
};

constexpr Capability<std::string> kStrings[] = {
    {"cup", &TerminalCaps::cup},       {"hpa", &TerminalCaps::hpa},
    {"vpa", &TerminalCaps::vpa},       {"cuf", &TerminalCaps::cuf},
    {"cuf1", &TerminalCaps::cuf1},     {"cub", &TerminalCaps::cub},
    {"cub1", &TerminalCaps::cub1},     {"cud1", &TerminalCaps::cud1},
    {"cuu1", &TerminalCaps::cuu1},     {"cr", &TerminalCaps::cr},
    {"home", &TerminalCaps::home},     {"csr", &TerminalCaps::csr},
    {"ind", &TerminalCaps::ind},       {"ri", &TerminalCaps::ri},
    {"rep", &TerminalCaps::rep},       {"ech", &TerminalCaps::ech},
    {"el", &TerminalCaps::el},         {"clear", &TerminalCaps::clear},
    {"rmam", &TerminalCaps::rmam},     {"smam", &TerminalCaps::smam},
    {"ich1", &TerminalCaps::ich1},     {"ich", &TerminalCaps::ich},
    {"smir", &TerminalCaps::smir},     {"rmir", &TerminalCaps::rmir},
    {"sgr0", &TerminalCaps::sgr0},     {"sgr", &TerminalCaps::sgr},
    {"bold", &TerminalCaps::bold},     {"rev", &TerminalCaps::rev},
    {"setaf", &TerminalCaps::setaf},   {"setab", &TerminalCaps::setab},
    {"op", &TerminalCaps::op},         {"smacs", &TerminalCaps::smacs},
    {"rmacs", &TerminalCaps::rmacs},   {"acsc", &TerminalCaps::acsc},
    {"civis", &TerminalCaps::civis},   {"cnorm", &TerminalCaps::cnorm},
    {"cvvis", &TerminalCaps::cvvis},   {"smcup", &TerminalCaps::smcup},
    {"rmcup", &TerminalCaps::rmcup},   {"enacs", &TerminalCaps::enacs},
    {"smkx", &TerminalCaps::smkx},     {"rmkx", &TerminalCaps::rmkx},
    {"bel", &TerminalCaps::bel},       {"flash", &TerminalCaps::flash},
    {"XM", &TerminalCaps::xm},         {"kmous", &TerminalCaps::kmous},
};

constexpr Capability<int> kNumbers[] = {
    {"colors", &TerminalCaps::colours}, {"lines", &TerminalCaps::lines}, {"cols", &TerminalCaps::cols}};

constexpr Capability<bool> kFlags[] = {
    {"bce", &TerminalCaps::bce}, {"am", &TerminalCaps::am}, {"xenl", &TerminalCaps::xenl},
    {"hc", &TerminalCaps::hc},   {"gn", &TerminalCaps::gn}};

}  // namespace

TerminalCaps CapsOfLoadedTerminal() {
  TerminalCaps caps;
  for (const auto& [name, member] : kStrings) caps.*member = StringCapability(name);
  for (const auto& [name, member] : kNumbers) caps.*member = std::max(0, NumberCapability(name));
  for (const auto& [name, member] : kFlags) caps.*member = FlagCapability(name);
  return caps;
}

TerminalCaps WithoutPadding(const TerminalCaps& caps) {
  TerminalCaps plain = caps;
  for (const auto& [name, member] : kStrings) plain.*member = Unpadded(caps.*member);
  return plain;
}

}  // namespace nodapex
