#pragma once
// The screen fixture over the editor's whole state, for the layers above the display.
#include "support/screen.h"
#include "ui/editor.h"

namespace testing_support {

class EditorScreen : public BasicScreen<tess::Editor> {
 public:
  explicit EditorScreen(const AdapterCase& a, pc::MachineConfig config = {}, pc::HostLink* host = nullptr)
      : BasicScreen(a, std::move(config), host) {
    ed().app.statusLineShown = true;
  }
};

}  // namespace testing_support
