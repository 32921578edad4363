#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sys/result.h"

namespace host {

// The desktop clipboard for pictures. SDL's clipboard carries text alone, so the
// picture goes through the desktop's own tool: xclip on X11, wl-copy and wl-paste on
// Wayland. Each is started directly (no shell) with fixed arguments; the picture's
// bytes go through a pipe.

enum class ClipboardTool { xclip, wlClipboard };

// The tool for SDL's video driver ("wayland": wl-clipboard, anything else: xclip).
ClipboardTool clipboardToolFor(const std::string& videoDriver);

// Offers `bytes` of type `mimeType` ("image/png") on the clipboard.
sys::Status copyToClipboard(ClipboardTool tool, const std::string& mimeType, const std::vector<uint8_t>& bytes);

// What the clipboard holds that a picture can be made of: a picture's bytes, or the
// files a file manager copied (text/uri-list, as local paths).
struct ClipboardContent {
  std::string mimeType;
  std::vector<uint8_t> bytes;
  std::vector<std::string> files;
};
sys::Result<ClipboardContent> pasteFromClipboard(ClipboardTool tool);

// The local paths of a text/uri-list (file:// URIs, %XX decoded; comments and other
// schemes left out).
std::vector<std::string> filesOfUriList(const std::string& text);

}  // namespace host
