// JSON text from outside (character files, the sound bank, input scripts, the key-value
// store) is parsed through here, so that one bound on nesting keeps every reader's
// recursive steps after the parse (copying, comparing, printing a value) off the end of
// the stack.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace mw {

// Deeper than this and the text is refused before it is parsed (the game's own files
// nest four or five deep).
constexpr int kMaxJsonDepth = 64;

// True with `out` the value; false with `why` the reason in plain words ("syntax error
// while parsing value - unexpected end of input; expected '[', '{', or a literal", or
// "arrays and objects nest more than 64 deep").
bool parseJsonText(const std::string& text, nlohmann::json& out, std::string& why);

}  // namespace mw
