// A reader for the flat JSON objects of control requests: strings, numbers, booleans and null.
#pragma once

#include <string>
#include <vector>

namespace tessaril {

enum class JsonKind { kString, kNumber, kBool, kNull };

struct JsonValue {
  JsonKind kind = JsonKind::kNull;
  std::string text;     // a string's characters (UTF-8), escapes resolved
  double number = 0.0;  // a number's value
  bool flag = false;    // a boolean's value
};

struct JsonField {
  std::string name;
  JsonValue value;
};

// Reads one JSON object whose values are all strings, numbers, booleans or null, with nothing
// but white space around it. On failure *error says what is wrong and at which byte (from 1).
// A name given twice is an error too, so that a request never means two things.
bool ReadFlatJsonObject(const std::string& text, std::vector<JsonField>* fields,
                        std::string* error);

// `text` as a JSON string literal, quotes included.
std::string JsonQuote(const std::string& text);

}  // namespace tessaril
