// Code-page conversion of the host's utility library.
//
// Module strings are in the system code page (UTF-8 here, as on Windows with
// code page 65001). Data in another code page, GBK above all, is converted
// where it crosses the boundary. Conversion goes through iconv; bytes that
// are invalid in the source code page become '?'.
#pragma once

#include <string>

constexpr int kCodePageUtf8 = 65001;
constexpr int kCodePageGbk = 936;

// The system code page; 65001 unless the host sets another.
void SetSystemCodePage(int code_page);
int GetSystemCodePage();

// Converts `text` from one code page to another. Valid parts are converted,
// each invalid or unconvertible byte becomes '?'. An unknown code page gives
// the text unchanged.
std::string ConvertCodePage(const std::string& text, int from, int to);

// System code page to UTF-8 and back.
std::string AnsiToUtf8(const std::string& text);
std::string Utf8ToAnsi(const std::string& text);

// Bytes that name no code page of their own (old tag fields, file names from
// an archive of a Chinese Windows) to UTF-8: kept when they are UTF-8, read
// as GBK when they are valid GBK, and as Latin-1 otherwise, so that no byte
// is lost to '?'.
std::string LegacyTextToUtf8(const std::string& bytes);

// The text to show for bytes that may join pieces of several code pages, as
// a UTF-8 label before a raw file path: UTF-8 comes back as it is; otherwise
// each piece between bytes below 0x40 (separators, spaces, digits and most
// punctuation, never part of a GBK or UTF-8 character) is read on its own
// with LegacyTextToUtf8. The result is always UTF-8.
std::string ShownText(const std::string& text);
