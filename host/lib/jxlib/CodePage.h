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
