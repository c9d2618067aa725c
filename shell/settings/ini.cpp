// Reading and parsing of the configuration file.
#include "shell/settings/ini.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/files.h"
#include "core/lines.h"


Ini::Ini(const std::string& fileName) {
  if (!files::Named(fileName)) {
    std::string defaults;
    if (!files::ReadNamed(DefaultIniFileName, files::kSettings, &defaults))
      throw std::runtime_error("cannot create " + fileName + ": " + DefaultIniFileName +
                               " cannot be read");
    // Whole or not at all: a kill during the copy leaves no empty WR.ini.
    if (!files::ReplaceWhole(fileName, defaults))
      throw std::runtime_error("cannot write " + fileName + ": " + std::strerror(errno));
  }
  std::string text;
  if (!files::ReadNamed(fileName, files::kSettings, &text)) throw std::runtime_error("cannot read " + fileName);
  Parse(text);
}

void Ini::Parse(const std::string& text) {
  std::string current;
  for (const std::string& line : text::SplitLines(text)) {
    if (!line.empty() && line.front() == '[' && line.rfind(']') == line.size() - 1) {
      current.clear();
      for (char c : line)
        if (c != '[' && c != ']') current += c;
      continue;
    }
    size_t eq = line.find('=');
    if (line.empty() || eq == std::string::npos) continue;
    size_t next = line.find('=', eq + 1);
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
    Sections[current][key] = value;
  }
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
