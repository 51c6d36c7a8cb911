// String helpers of the host's utility library.
//
// Case changes touch only ASCII letters, so UTF-8 and GBK texts pass through
// unchanged apart from their ASCII parts.
#pragma once

#include <string>
#include <vector>

std::string Str2Lower(std::string text);
std::string Str2Upper(std::string text);

// Removes spaces, tabs, CR and LF at both ends.
std::string TrimString(const std::string& text);

// printf-style formatting of any length.
std::string StringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Splits at every occurrence of `separator`. Empty fields between separators
// count; a trailing separator adds no empty last field; an empty text gives
// no fields. An empty separator gives the whole text as one field.
std::vector<std::string> SplitString(const std::string& text, const std::string& separator);

bool StartsWith(const std::string& text, const std::string& prefix);
// Compares ASCII letters without case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
bool ContainsText(const std::string& text, const std::string& part);

// Characters of UTF-8 text (a Chinese folder name is as long as it looks).
size_t Utf8Length(const std::string& text);
// Bytes of the first `characters` characters of UTF-8 text.
size_t Utf8PrefixBytes(const std::string& text, size_t characters);
// True when `text` is well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(const std::string& text);
