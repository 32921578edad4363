#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "host/run/options.h"

namespace pc {
class Machine;
}

namespace host::web {

// The document the user put under the scanner on the page: the sample, or the picture
// the page left for it, at the run's threshold, Otsu's or a threshold of its own.
struct PictureChoice {
  enum class Threshold { run, automatic, value };
  bool picture = false;
  Threshold threshold = Threshold::run;
  int value = 0;
};

// The browser page as the machine's screen, mouse, keyboard and speaker: the picture
// goes to a canvas at the screen's own pixels (the page scales it), the mouse cursor
// to a canvas laid over it, so that the picture canvas always holds exactly the
// screen. Pointer, keyboard and page buttons arrive as a queue of events kept by the
// page's script, taken one at a time on each read of the mouse.
//
// The program's polling loops drive everything: each poll takes the waiting events,
// presents a frame when one is due (about 60 a second) and, when nothing happens,
// yields to the browser until the next look or the next event. A busy program yields
// about every frame, so the page stays alive.
class WebPage {
 public:
  explicit WebPage(const Options& options);
  ~WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // On every mouse poll. When scripted, the script owns the mouse and keyboard and
  // user input is not fed; the page still shows the screen.
  void poll(pc::Machine& machine, bool userInput);
  void bell();
  // The screen as it is now, on the canvas at once (a script's end, the program's end).
  void presentNow(pc::Machine& machine);
  // After the program ended: its last graphics picture stays on the canvas.
  void holdLastFrame(pc::Machine& machine);
  // The user chose the document under the scanner.
  void setPictureHandler(std::function<void(const PictureChoice&)> onPicture);
  // One trace event, for the page's own view: files written, printer jobs, status.
  void traceEvent(std::string_view kind, std::string_view text);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace host::web
