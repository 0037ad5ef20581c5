// Fails on an include cycle among the units of a folder: a unit is X.h
// with X.cpp, and it depends on every unit of the folder whose header one
// of its two files includes with #include "...". Prints each cycle found.
// Usage: horone_include_cycles FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::set<std::string>> uses;  // unit -> units its files include
std::map<std::string, int> state;                   // 0 unseen, 1 on the path, 2 done
std::vector<std::string> path;
int cycles = 0;

void Visit(const std::string& unit) {
  state[unit] = 1;
  path.push_back(unit);
  for (const std::string& next : uses[unit]) {
    if (state[next] == 1) {
      ++cycles;
      std::string shown;
      for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at)
        shown += *at + " -> ";
      std::fprintf(stderr, "include cycle: %s%s\n", shown.c_str(), next.c_str());
    } else if (state[next] == 0) {
      Visit(next);
    }
  }
  path.pop_back();
  state[unit] = 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  std::set<std::string> units;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".h") units.insert(entry.path().stem().string());
  if (units.empty()) {
    std::fprintf(stderr, "%s: no headers\n", argv[1]);
    return 2;
  }
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\.h")");
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string unit = entry.path().stem().string();
    std::ifstream in(entry.path());
    std::smatch m;
    for (std::string line; std::getline(in, line);)
      if (std::regex_search(line, m, include) && m[1] != unit && units.count(m[1]))
        uses[unit].insert(m[1]);
  }
  for (const std::string& unit : units)
    if (state[unit] == 0) Visit(unit);
  if (cycles == 0) std::printf("no include cycle among %zu units of %s\n", units.size(), argv[1]);
  return cycles == 0 ? 0 : 1;
}
