// The nodelist search, driven from the command line for bench/nodelist_search.sh.
//
//   nodelist_search generate FILE BYTES "First Last"
//       writes a nodelist of about BYTES bytes in FTS-0005 form (CR LF lines, a
//       Ctrl-Z at the end) whose last line, and only that one, holds the name.
//   nodelist_search search FILE "First Last" [FORM]
//       looks for the name as update mode does and prints the line found;
//       with FORM (sse2, neon or portable) through that form of the vector
//       code, read with read(2), for a count of its instructions.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "nodelist/nodelist_line.h"
#include "nodelist/search_nodelist.h"

namespace {

// A small fixed generator, so every run writes the same file.
struct Random {
  // Must not start at zero: shifts and xors of zero give zero, so the sequence would be stuck
  // there.
  std::uint64_t state;
  // Advances the state by three shift-and-xor steps and returns bits 16 to 47 of it, so equal
  // starting states give equal sequences.
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state >> 16);
  }
  // Gives 0 to n - 1; n must be positive, as a remainder by 0 is undefined.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  // N is deduced from the array, so a list can grow without a count being kept elsewhere; the file
  // generated changes with it, though.
  template <std::size_t N>
  const char* Pick(const char* const (&list)[N]) { return list[Below(static_cast<int>(N))]; }
};

// The name, place and word lists hold no commas or blanks: a comma would split the field, and '_'
// stands in for a blank, as in de_Vries.
const char* const kFirst[] = {
    "John",  "Mike",    "Bob",    "Dave",  "Steve",  "Jim",    "Tom",     "Bill",   "Paul",
    "Mark",  "Gary",    "Ron",    "Ken",   "Frank",  "Scott",  "Kevin",   "Jeff",   "Larry",
    "Jan",   "Peter",   "Hans",   "Dirk",  "Rolf",   "Andrea", "Marco",   "Luca",   "Sergey",
    "Igor",  "Alex",    "Ward",   "Nick",  "Wilfred", "Janis", "Carol",   "Linda",  "Susan",
    "Ben",   "Tim",     "Ray",    "Joe",   "Ed",     "Fred",   "Harald",  "Kees",   "Bjorn"};
const char* const kLast[] = {
    "Smith",    "Johnson",  "Williams", "Brown",  "Jones",   "Miller",   "Davis",   "Wilson",
    "Anderson", "Taylor",   "Thomas",   "Moore",  "Martin",  "Jackson",  "White",   "Harris",
    "Clark",    "Lewis",    "Walker",   "Hall",   "Allen",   "Young",    "King",    "Wright",
    "Schmidt",  "Mueller",  "Meyer",    "Jansen", "de_Vries", "Rossi",   "Bianchi", "Ivanov",
    "Petrov",   "Kowalski", "Nielsen",  "Larsen", "Dijkstra", "Baker",   "Doe",     "Dyke"};
const char* const kPlaces[] = {
    "Dallas_TX",       "Fort_Worth_TX",  "Austin_TX",     "Houston_TX",   "Los_Angeles_CA",
    "San_Jose_CA",     "Pasadena_CA",    "Denver_CO",     "Seattle_WA",   "Portland_OR",
    "Chicago_IL",      "Detroit_MI",     "New_York_NY",   "Boston_MA",    "Clinton_MD",
    "Atlanta_GA",      "Miami_FL",       "Tampa_FL",      "Phoenix_AZ",   "Las_Vegas_NV",
    "Amsterdam",       "Rotterdam",      "Utrecht",       "Hamburg",      "Berlin",
    "Muenchen",        "Koeln",          "Milano",        "Roma",         "Torino",
    "Moscow",          "St_Petersburg",  "Novosibirsk",   "Warszawa",     "Krakow",
    "Kobenhavn",       "Oslo",           "Stockholm",     "Helsinki",     "Brisbane_QLD"};
const char* const kWords[] = {
    "The",     "Black",  "Dragon", "Cave",    "Lost",    "Castle", "Data",   "Link",
    "Mail",    "Point",  "Shack",  "Byte",    "Zone",    "Night",  "Owl",    "Silver",
    "Eagle",   "Harbor", "Light",  "Modem",   "Pit",     "Tower",  "Wizard", "Board",
    "Binary",  "Forest", "Echo",   "Station", "Gateway", "Tavern", "Dream",  "Land"};
// 9600 stands here twice, so it is drawn about 2 times in 7 and each other speed once in 7.
const char* const kSpeeds[] = {"300", "2400", "9600", "9600", "14400", "28800", "33600"};
// One draw gives a whole run of flags, commas included, which works because they close the line.
const char* const kFlags[] = {
    "CM,XA,V34,V42b",         "XA,V32b,V42b",         "CM,IBN,INA:bbs.fidonet.example.org",
    "CM,XX,IBN,ITN",          "MO,XA",                "CM,XA,IBN:24554,INA:fido.example.net",
    "XW,V32b,V42b,U,PING",    "CM,IFC,IBN,ITN:60177", "LO,XA,V34,V32b,V42b,H16"};
const char* const kKeywords[] = {"Hub", "Pvt", "Hold", "Down"};

void Append(std::string& s, const char* text) { s += text; }

// A 32-bit int takes at most 12 bytes here, sign and closing zero included, so it fits buf.
void AppendNumber(std::string& s, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", n);
  s += buf;
}

// A sysop name from the lists that is never `wantedFirst` `wantedLast`.
void AppendSysop(std::string& s, Random& r, const char* wantedFirst, const char* wantedLast) {
  // Both names are drawn again when the pair matches; one matching name alone, as Mike Smith
  // against Mike Dyke, is kept.
  while (true) {
    const char* first = r.Pick(kFirst);
    const char* last = r.Pick(kLast);
    if (std::strcmp(first, wantedFirst) == 0 && std::strcmp(last, wantedLast) == 0) continue;
    s += first;
    s += '_';
    s += last;
    return;
  }
}

// Draws are made in field order from the one generator, so adding or moving a draw changes all
// that follows in the file.
void AppendEntry(std::string& s, Random& r, int node, const char* first, const char* last) {
  int kind = r.Below(20);
  // About one entry in 20 gets a keyword; the others begin with the comma, which leaves the first
  // field empty.
  if (kind == 0) Append(s, r.Pick(kKeywords));
  s += ',';
  AppendNumber(s, node);
  s += ',';
  int words = 1 + r.Below(3);
  for (int w = 0; w < words; ++w) {
    if (w) s += '_';
    Append(s, r.Pick(kWords));
  }
  if (r.Below(3) == 0) Append(s, "_BBS");
  s += ',';
  Append(s, r.Pick(kPlaces));
  s += ',';
  AppendSysop(s, r, first, last);
  s += ',';
  // About one entry in 8 has no number. The parts of the others run 1-49, 100-999, 100-999 and
  // 1000-9999, so none begins with a zero.
  if (r.Below(8) == 0) {
    Append(s, "-Unpublished-");
  } else {
    AppendNumber(s, 1 + r.Below(49));
    s += '-';
    AppendNumber(s, 100 + r.Below(900));
    s += '-';
    AppendNumber(s, 100 + r.Below(900));
    s += '-';
    AppendNumber(s, 1000 + r.Below(9000));
  }
  s += ',';
  Append(s, r.Pick(kSpeeds));
  s += ',';
  Append(s, r.Pick(kFlags));
  s += "\r\n";
}

int Generate(const char* file, long long bytes, const char* name) {
  std::string wanted = name;
  // Only the first blank splits the name. The check comes before the file is opened, so a refused
  // name leaves an existing file untouched.
  std::size_t blank = wanted.find(' ');
  if (blank == std::string::npos) {
    std::fprintf(stderr, "the name needs a first and a last name\n");
    return 2;
  }
  std::string first = wanted.substr(0, blank), last = wanted.substr(blank + 1);
  std::FILE* f = std::fopen(file, "wb");
  if (!f) {
    std::perror(file);
    return 1;
  }
  Random r{0x9E3779B97F4A7C15ull};
  std::string chunk;
  chunk.reserve(1 << 20);
  long long written = 0;
  chunk += ";A FidoNet Nodelist for Friday, January 5, 2024 -- Day number 005 : 31337\r\n";
  chunk += ";S\r\n;S Generated for the nodelist search benchmark.\r\n;S\r\n";
  int zone = 1, region = 10, net = 100, node = 1;
  // The 200 bytes held back leave room for the closing line. The cast keeps the sum signed: with
  // BYTES 0 the limit is -200, the loop is skipped, and the file holds just the header and the
  // closing line.
  while (written + static_cast<long long>(chunk.size()) < bytes - 200) {
    // Node 1 opens a net; nets 100, 120, 140 and so on get a region line before their host line.
    if (node == 1 && net % 20 == 0) {
      chunk += "Region,";
      AppendNumber(chunk, region++);
      chunk += ",Region_Coordinator,";
      Append(chunk, r.Pick(kPlaces));
      chunk += ',';
      AppendSysop(chunk, r, first.c_str(), last.c_str());
      chunk += ",-Unpublished-,300,CM,IBN,INA:rc.example.org\r\n";
    }
    if (node == 1) {
      chunk += "Host,";
      AppendNumber(chunk, net);
      chunk += ",Net_";
      AppendNumber(chunk, net);
      chunk += ',';
      Append(chunk, r.Pick(kPlaces));
      chunk += ',';
      AppendSysop(chunk, r, first.c_str(), last.c_str());
      chunk += ",1-214-555-0000,9600,CM,XA,IBN\r\n";
    }
    AppendEntry(chunk, r, node, first.c_str(), last.c_str());
    // The limit is drawn anew after each entry, so a net holds 200 to 499 entries: after entry 200
    // node is 201, which passes a limit of 200, and after entry 499 it is 500, above the highest
    // limit of 499.
    if (++node > 200 + r.Below(300)) {
      node = 1;
      ++net;
      if (net > 30000) {
        net = 100;
        ++zone;
      }
    }
    // One pass adds less than 512 bytes, so writing out at this size keeps the chunk within its
    // reserved 1 MiB.
    if (chunk.size() >= (1 << 20) - 512) {
      if (std::fwrite(chunk.data(), 1, chunk.size(), f) != chunk.size()) {
        std::perror(file);
        return 1;
      }
      written += static_cast<long long>(chunk.size());
      chunk.clear();
    }
  }
  chunk += ",9999,Last_Stop_BBS,Dallas_TX,";
  chunk += first + "_" + last;
  chunk += ",1-214-555-9999,9600,CM,XA,V34\r\n";
  chunk += '\x1a';
  bool ok = std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size();
  // fclose stands first so that the file is closed even after a short write; buffered bytes may
  // also fail only at this point.
  if (std::fclose(f) != 0 || !ok) {
    std::perror(file);
    return 1;
  }
  return 0;
}

int Search(const char* file, const char* name, const char* form) {
  nodapex::NodelistSearch found;
  if (form == nullptr) {
    found = nodapex::SearchNodelistFile(nodapex::Text(file), nodapex::SearchKey(nodapex::Text(name)));
  } else {
    const struct {
      const char* name;
      nodapex::MaskForm form;
    } kForms[] = {{"sse2", nodapex::MaskForm::kSse2},
                  {"neon", nodapex::MaskForm::kNeon},
                  {"portable", nodapex::MaskForm::kPortable}};
    const nodapex::MaskForm* chosen = nullptr;
    for (const auto& f : kForms)
      if (std::strcmp(f.name, form) == 0)
        for (const nodapex::MaskForm& built : nodapex::kMaskForms)
          if (built == f.form) chosen = &built;
    if (chosen == nullptr) {
      std::fprintf(stderr, "this build has no vector code %s\n", form);
      return 2;
    }
    int fd = open(file, O_RDONLY);
    if (fd < 0) {
      std::perror(file);
      return 1;
    }
    auto reader = [fd](char* into, std::size_t size) { return static_cast<long>(read(fd, into, size)); };
    found = nodapex::SearchNodelist(reader, nodapex::SearchKey(nodapex::Text(name)),
                                    nodapex::kNodelistBlock, *chosen);
    close(fd);
  }
  if (found.outcome != nodapex::NodelistSearch::kMatch) {
    std::printf("no match\n");
    return 1;
  }
  std::printf("%s\n", found.line.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "generate") == 0)
    return Generate(argv[2], std::atoll(argv[3]), argv[4]);
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "search") == 0)
    return Search(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
  std::fprintf(stderr,
               "usage: nodelist_search generate FILE BYTES \"First Last\"\n"
               "       nodelist_search search FILE \"First Last\" [sse2|neon|portable]\n");
  return 2;
}
