// A small JSON reader for tests that read the runner's trace and summary:
// objects, arrays, strings, numbers, true, false and null. A line that is
// not JSON parses as a value whose Ok() is false.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace json {

// kind tells which member holds the data: num for Number and Bool (1 or 0), str for String, items
// for Array, fields for Object. A new Value is Bad until the parser sets its kind.
struct Value {
  enum Kind { Bad, Null, Bool, Number, String, Array, Object } kind = Bad;
  double num = 0;
  std::string str;
  std::vector<Value> items;
  std::map<std::string, Value> fields;

  bool Ok() const { return kind != Bad; }
  bool Has(const std::string& key) const { return fields.count(key) != 0; }
  // A missing key or index reads as a Bad value.
  const Value& operator[](const std::string& key) const {
    // find is used because it adds no entry. A value that is no object has no fields and so also
    // gives Bad, which lets lookups be chained through missing keys without a check at each step.
    auto it = fields.find(key);
    return it == fields.end() ? BadValue() : it->second;
  }
  const Value& operator[](size_t i) const { return i < items.size() ? items[i] : BadValue(); }
  // Strings, numbers and the other plain values have no fields, so their size is 0.
  size_t size() const { return kind == Array ? items.size() : fields.size(); }
  static const Value& BadValue() {
    // Being static, this object outlives each call, so the references handed out stay valid.
    static const Value bad;
    return bad;
  }
};

// A recursive descent reader in which all methods advance the one position at_. A failed parse
// does not move it back, so each Parser serves for one Parse call.
class Parser {
 public:
  // The text is held by reference and must outlive the Parser.
  explicit Parser(const std::string& text) : s_(text) {}
  Value Parse() {
    Value v = ParseValue();
    Space();
    // Anything but blanks after the value makes the whole text Bad, as in "{} x".
    if (at_ != s_.size()) return Value{};
    return v;
  }

 private:
  void Space() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) at_++;
  }
  bool Eat(char c) {
    // Blanks are skipped even when the character then does not match.
    Space();
    if (at_ < s_.size() && s_[at_] == c) {
      at_++;
      return true;
    }
    return false;
  }
  bool Word(const char* w) {
    std::string word(w);
    // Only the start is compared. In "nullx" the word matches, and the x left over makes the
    // caller fail.
    if (s_.compare(at_, word.size(), word) != 0) return false;
    at_ += word.size();
    return true;
  }
  bool ParseString(std::string* out) {
    if (!Eat('"')) return false;
    while (at_ < s_.size() && s_[at_] != '"') {
      char c = s_[at_++];
      if (c != '\\') {
        *out += c;
        continue;
      }
      if (at_ >= s_.size()) return false;
      char e = s_[at_++];
      switch (e) {
        case 'n': *out += '\n'; break;
        case 't': *out += '\t'; break;
        case 'u':
          if (at_ + 4 > s_.size()) return false;
          *out += static_cast<char>(std::strtol(s_.substr(at_, 4).c_str(), nullptr, 16));
          at_ += 4;
          break;
        default: *out += e;
      }
    }
    // The loop stops at a closing quote or at the end of the text, so this returns false for an
    // unterminated string.
    return Eat('"');
  }
  Value ParseValue() {
    Value v;
    Space();
    if (at_ >= s_.size()) return v;
    char c = s_[at_];
    if (c == '{') {
      at_++;
      // The empty object is handled first. After a comma another key is therefore required, and
      // {"a":1,} is Bad.
      if (!Eat('}')) {
        do {
          std::string key;
          if (!ParseString(&key) || !Eat(':')) return Value{};
          Value field = ParseValue();
          if (!field.Ok()) return Value{};
          // A repeated key keeps its last value.
          v.fields[key] = field;
        } while (Eat(','));
        if (!Eat('}')) return Value{};
      }
      v.kind = Value::Object;
    } else if (c == '[') {
      at_++;
      if (!Eat(']')) {
        do {
          Value item = ParseValue();
          if (!item.Ok()) return Value{};
          v.items.push_back(item);
        } while (Eat(','));
        if (!Eat(']')) return Value{};
      }
      v.kind = Value::Array;
    } else if (c == '"') {
      if (!ParseString(&v.str)) return Value{};
      v.kind = Value::String;
    } else if (Word("null")) {
      v.kind = Value::Null;
    } else if (Word("true")) {
      v.kind = Value::Bool;
      v.num = 1;
    } else if (Word("false")) {
      v.kind = Value::Bool;
    } else {
      // Only JSON's own number characters: no nan, inf or hex.
      size_t end = at_;
      while (end < s_.size() && std::string("+-0123456789.eE").find(s_[end]) != std::string::npos) end++;
      // No number character was found, so v is still Bad. This also rejects [1,] because the item
      // after the comma starts at the bracket.
      if (end == at_) return v;
      std::string number = s_.substr(at_, end - at_);
      char* stop = nullptr;
      v.num = std::strtod(number.c_str(), &stop);
      // The whole run of characters must convert: for "1-2" strtod stops at the minus sign, which
      // makes the value Bad.
      if (*stop != '\0') return Value{};
      at_ = end;
      v.kind = Value::Number;
    }
    return v;
  }

  const std::string& s_;
  size_t at_ = 0;
};

inline Value Parse(const std::string& text) { return Parser(text).Parse(); }

}  // namespace json
