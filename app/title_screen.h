#pragma once
#include <string_view>

namespace tess {

struct Editor;

// The three title lines; the centring assumes these lengths.
constexpr const char* titleText = "Tessaron II";
constexpr const char* titleVersion = "Version 2.08";
constexpr const char* titleNotice = "Copyright (c) 2026 the Tessaron developers -- see README";
static_assert(std::string_view(titleNotice).size() == 56);

// The start-up title over the page, gone at the first mouse movement.
void showTitleScreen(Editor& ed);

}  // namespace tess
