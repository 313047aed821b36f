// A small JSON reader for flat objects, with error texts that name the byte where reading stopped.
#include "tools/json_reader.h"

#include <cerrno>
#include <cstdlib>

namespace tessaril {
namespace {

constexpr unsigned char kFirstPrintable = 0x20;

// The one-letter escapes of a string and the characters they stand for.
struct LetterEscape {
  char letter;
  char character;
};
constexpr LetterEscape kLetterEscapes[] = {{'"', '"'},  {'\\', '\\'}, {'/', '/'},  {'b', '\b'},
                                           {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'}};

// Reads in one pass with a single cursor, pos_. A method that fails has set error_ through Fail,
// and its callers hand the false straight up, so nothing is read after an error. The text is held
// by reference and must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  bool Object(std::vector<JsonField>* fields) {
    SkipSpace();
    if (!Take('{')) return Fail("expected '{'");
    SkipSpace();
    // The empty object is taken only here. After a comma the loop insists on another name, so a
    // trailing comma as in {"a":1,} is an error.
    if (Take('}')) return End();
    for (;;) {
      JsonField field;
      SkipSpace();
      if (Peek() != '"') return Fail("expected a field name in quotes");
      const std::size_t nameStart = pos_;
      if (!String(&field.name)) return false;
      for (const JsonField& seen : *fields) {
        if (seen.name != field.name) continue;
        pos_ = nameStart;
        return Fail("the field '" + field.name + "' comes twice");
      }
      SkipSpace();
      if (!Take(':')) return Fail("expected ':'");
      SkipSpace();
      if (!Value(&field.value)) return false;
      fields->push_back(std::move(field));
      SkipSpace();
      if (Take('}')) return End();
      if (!Take(',')) return Fail("expected ',' or '}'");
    }
  }

  const std::string& Error() const { return error_; }

 private:
  // The '\0' at the end matches none of the characters the callers look for, so they can test the
  // result without asking AtEnd first.
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  bool Take(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  void SkipSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n')) {
      ++pos_;
    }
  }
  bool Fail(const std::string& what) {
    // pos_ counts from 0, the message from 1. A method that wants an earlier place named moves
    // pos_ back before calling this.
    error_ = what + " at byte " + std::to_string(pos_ + 1);
    return false;
  }
  bool End() {
    SkipSpace();
    return AtEnd() || Fail("unexpected text after the object");
  }

  bool Word(const char* word) {
    const std::string w(word);
    // compare stops at the end of the text, so a cut-off "tr" simply differs. What follows the
    // word is not looked at: in "truex" the 'x' is left for Object to refuse.
    if (text_.compare(pos_, w.size(), w) != 0) return false;
    pos_ += w.size();
    return true;
  }

  bool Value(JsonValue* v) {
    const char c = Peek();
    if (c == '"') {
      v->kind = JsonKind::kString;
      return String(&v->text);
    }
    if (c == '{' || c == '[') return Fail("nested objects and arrays are not taken");
    if (Word("true")) {
      v->kind = JsonKind::kBool;
      v->flag = true;
      return true;
    }
    if (Word("false")) {
      v->kind = JsonKind::kBool;
      // The flag is not set because Object passes a fresh value whose flag is already false.
      return true;
    }
    if (Word("null")) {
      v->kind = JsonKind::kNull;
      return true;
    }
    // Whatever matched nothing above ends up here, so "nul" gets Number's "expected a value".
    return Number(v);
  }

  // The JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool Number(JsonValue* v) {
    const std::size_t start = pos_;
    Take('-');
    const bool leadingZero = Peek() == '0';
    const std::size_t digitsStart = pos_;
    if (!Digits()) return Fail("expected a value");
    // The length is measured after any minus sign: "0", "-0" and "0.5" pass, "012" and "-012" do
    // not.
    if (leadingZero && pos_ - digitsStart > 1) {
      pos_ = start;
      return Fail("a number may not start with 0");
    }
    if (Take('.') && !Digits()) return Fail("expected digits after '.'");
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!Digits()) return Fail("expected digits in the exponent");
    }
    // strtod accepts forms that JSON does not, such as hex or "inf", so it gets only the
    // characters the grammar checks above have passed.
    const std::string literal = text_.substr(start, pos_ - start);
    errno = 0;
    v->kind = JsonKind::kNumber;
    v->number = std::strtod(literal.c_str(), nullptr);
    // An overflow such as 1e999 ends here; a value too small for a double may do so too, depending
    // on the library.
    if (errno == ERANGE) {
      pos_ = start;
      return Fail("the number is out of range");
    }
    return true;
  }

  bool Digits() {
    const std::size_t start = pos_;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++pos_;
    return pos_ > start;
  }

  bool Hex(unsigned* out) {
    constexpr int kHexDigits = 4;
    unsigned value = 0;
    for (int i = 0; i < kHexDigits; ++i) {
      const char c = Peek();
      unsigned digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        return Fail("expected four hex digits after \\u");
      }
      // Each digit shifts the earlier ones up by four bits: "00e9" runs 0, 0, 14, 14 * 16 + 9 =
      // 233. Four digits cannot exceed 0xFFFF.
      value = value * 16 + digit;
      ++pos_;
    }
    *out = value;
    return true;
  }

  // The lead byte carries the top bits and each byte after it six more. 0xE9 takes the second
  // branch: 0xC0 | 3 gives 0xC3, and 0x80 | 0x29 gives 0xA9.
  static void AppendUtf8(unsigned code, std::string* out) {
    if (code < 0x80) {
      out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (code >> 6)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (code >> 12)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (code >> 18)));
      out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  // \uXXXX, with a surrogate pair joined into one character.
  bool Unicode(std::string* out) {
    constexpr unsigned kHighSurrogateFirst = 0xD800;
    constexpr unsigned kLowSurrogateFirst = 0xDC00;
    constexpr unsigned kSurrogateEnd = 0xE000;
    constexpr unsigned kSurrogateBase = 0x10000;
    constexpr int kSurrogateShift = 10;
    unsigned code = 0;
    if (!Hex(&code)) return false;
    if (code >= kLowSurrogateFirst && code < kSurrogateEnd) return Fail("a lone low surrogate");
    if (code >= kHighSurrogateFirst && code < kLowSurrogateFirst) {
      unsigned low = 0;
      // The steps run in order and the first that fails ends the test. The Fail below then
      // replaces any error Hex has set.
      if (!Take('\\') || !Take('u') || !Hex(&low) || low < kLowSurrogateFirst ||
          low >= kSurrogateEnd) {
        return Fail("a high surrogate without its low one");
      }
      code = kSurrogateBase + ((code - kHighSurrogateFirst) << kSurrogateShift) +
             (low - kLowSurrogateFirst);
    }
    AppendUtf8(code, out);
    return true;
  }

  // Expects pos_ on the character after the backslash, and steps over it only once it is known.
  bool Escape(std::string* out) {
    const char c = Peek();
    if (c == 'u') {
      ++pos_;
      return Unicode(out);
    }
    for (const LetterEscape& escape : kLetterEscapes) {
      if (c != escape.letter) continue;
      ++pos_;
      out->push_back(escape.character);
      return true;
    }
    return Fail("an unknown escape");
  }

  // Appends to *out without clearing it, so callers pass an empty string. They have already seen
  // the opening quote, which is why the result of Take is not checked.
  bool String(std::string* out) {
    Take('"');
    for (;;) {
      if (AtEnd()) return Fail("the string does not end");
      const char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      // Where plain char is signed, UTF-8 bytes from 0x80 up are negative and would count as
      // control characters without the cast.
      if (static_cast<unsigned char>(c) < kFirstPrintable) {
        return Fail("a control character in a string");
      }
      ++pos_;
      if (c != '\\') {
        out->push_back(c);
      } else if (!Escape(out)) {
        return false;
      }
    }
  }

  const std::string& text_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

bool ReadFlatJsonObject(const std::string& text, std::vector<JsonField>* fields,
                        std::string* error) {
  fields->clear();
  Reader reader(text);
  if (reader.Object(fields)) return true;
  // Object adds fields as it reads, so those before the error have to be dropped.
  fields->clear();
  *error = reader.Error();
  return false;
}

std::string JsonQuote(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (u < kFirstPrintable) {
      out += "\\u00";
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
}

}  // namespace tessaril
