#pragma once
// The converter's document tools: the size of a picture (--fit, --scale, a --crop
// past its edge), and the page cleaned (--border, --deskew, --despeckle,
// --despeckle-white) on Leptonica.
#include <optional>
#include <string>
#include <vector>

#include "formats/picture.h"

namespace convert {

struct DocOptions {
  bool fit = false;                  // --fit: a picture larger than the page scaled down to it
  std::optional<double> scale;       // --scale PERCENT, as a factor
  bool deskew = false;               // --deskew
  int despeckle = 0;                 // --despeckle N: black specks of at most N pixels go
  int despeckleWhite = 0;            // --despeckle-white N: white holes of at most N pixels go
  bool border = false;               // --border: black margins touching the edge go
  bool cleans() const { return deskew || despeckle > 0 || despeckleWhite > 0 || border; }
};

// What one job did beyond its outputs: lines for standard error and the --report.
struct JobNotes {
  std::vector<std::string> lines;    // whole lines for standard error
  bool incomplete = false;           // a part of the input was lost (the exit status says so)
  std::vector<std::string> notes;    // said on standard error after the input's name
  std::vector<double> angles;        // the skew found on each page, degrees clockwise
  std::size_t pages = 0;
  std::vector<std::string> outputs;
};

// Of the part x, y, width, height, what lies within a picture of the size; past its
// edge the part inside, said in `notes`. A part wholly outside fails.
struct Part {
  int x = 0, y = 0, width = 0, height = 0;
};
sys::Result<Part> partWithin(int pictureWidth, int pictureHeight, int x, int y, int width, int height,
                             std::vector<std::string>& notes);
// That part of the picture.
sys::Result<formats::Picture> cropWithin(const formats::Picture& p, int x, int y, int width, int height,
                                         std::vector<std::string>& notes);

// --fit and --scale on one page, before it is made line art.
sys::Status resize(formats::Picture& page, const DocOptions& doc, int pageWidth, int pageHeight,
                   std::vector<std::string>& notes);

// --border, --deskew, --despeckle, --despeckle-white on a line-art page, in that order;
// the skew found when deskewing (degrees, positive when the page lies turned clockwise,
// the sense of ImageMagick's -rotate; 0 when no skew is clear).
sys::Result<std::optional<double>> clean(formats::Picture& page, const DocOptions& doc);

// Parses one of the document tools' options (name, and its value when it takes one);
// nothing when `name` is none of them, else the problem or an empty string.
struct DocOption {
  bool takesValue;
};
std::optional<DocOption> docOptionNamed(const std::string& name);
std::string parseDocOption(const std::string& name, const std::string& value, DocOptions& doc);
extern const char* const docUsageText;

}  // namespace convert
