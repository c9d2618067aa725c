// Ini: a small text configuration file of named sections of key/value pairs,
// kept in memory as the bytes the file holds (nothing is trimmed or folded).
#pragma once

#include <string>
#include <unordered_map>

class Ini {
 public:
  using Section = std::unordered_map<std::string, std::string>;
  static constexpr const char* DefaultIniFileName = "default.ini";

  // Loads the file, first copying "default.ini" to it when it does not exist.
  // Throws std::runtime_error naming the file and why when it cannot be made
  // or read.
  explicit Ini(const std::string& fileName);
  virtual ~Ini() = default;

  // Parses configuration text into Sections (used by the constructor). A
  // UTF-8 byte-order mark at the start is not part of the first line.
  void Parse(const std::string& text);
  // Writes every section and pair to standard output.
  virtual void Show() const;
  // The named section, or null when the file has none.
  const Section* Find(const std::string& name) const;
  // The line (from 1) that gave a pair its value, or that opened a section
  // (KEY empty); 0 when there is none.
  int Line(const std::string& section, const std::string& key = "") const;

  std::unordered_map<std::string, Section> Sections;
  std::unordered_map<std::string, std::unordered_map<std::string, int>> Lines;

 protected:
  Ini() = default;
};
