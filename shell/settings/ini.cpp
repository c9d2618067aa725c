// Reading and parsing of the configuration file.
#include "shell/settings/ini.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/files.h"
#include "platform/lines.h"


Ini::Ini(const std::string& fileName) {
  // A link to a file not made yet counts as missing: the copy goes where it leads.
  if (!files::Exists(fileName)) {
    std::string defaults, why;
    if (!files::ReadNamed(DefaultIniFileName, files::kSettings, &defaults, &why))
      throw std::runtime_error("cannot create " + fileName + ": " + DefaultIniFileName + " cannot be read: " + why);
    // Whole or not at all: a kill during the copy leaves no empty WR.ini.
    // Another copy of the game that made it first keeps its file.
    if (!files::CreateWhole(fileName, defaults) && errno != EEXIST)
      throw std::runtime_error("cannot write " + fileName + ": " + std::strerror(errno));
  }
  std::string text, why;
  if (!files::ReadNamed(fileName, files::kSettings, &text, &why))
    throw std::runtime_error("cannot read " + fileName + ": " + why);
  Parse(text);
}

void Ini::Parse(const std::string& text) {
  std::string current;
  int number = 0;
  const bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  for (const std::string& line : text::SplitLines(bom ? text.substr(3) : text)) {
    number++;
    if (!line.empty() && line.front() == '[' && line.rfind(']') == line.size() - 1) {
      current.clear();
      for (char c : line)
        if (c != '[' && c != ']') current += c;
      Lines[current].emplace("", number);
      continue;
    }
    size_t eq = line.find('=');
    if (line.empty() || eq == std::string::npos) continue;
    size_t next = line.find('=', eq + 1);
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
    Sections[current][key] = value;
    Lines[current][key] = number;
  }
}

int Ini::Line(const std::string& section, const std::string& key) const {
  auto s = Lines.find(section);
  if (s == Lines.end()) return 0;
  auto k = s->second.find(key);
  return k == s->second.end() ? 0 : k->second;
}

const Ini::Section* Ini::Find(const std::string& name) const {
  auto it = Sections.find(name);
  return it == Sections.end() ? nullptr : &it->second;
}

void Ini::Show() const {
  for (const auto& [name, pairs] : Sections) {
    std::fputs("[", stdout);
    std::fwrite(name.data(), 1, name.size(), stdout);
    std::fputs("]\n", stdout);
    for (const auto& [key, value] : pairs) {
      std::fputs("\t", stdout);
      std::fwrite(key.data(), 1, key.size(), stdout);
      std::fputs(" = ", stdout);
      std::fwrite(value.data(), 1, value.size(), stdout);
      std::fputs("\n", stdout);
    }
  }
}
