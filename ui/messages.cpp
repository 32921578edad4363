/*
 * Holds the text table that the status line draws from. A caller passes a number to
 * showStatusMessage, which checks it against statusMessageCount, takes the pointer stored here and
 * gives it to showStatusText for drawing. The table carries text alone: the bell and the wait for
 * a click come from calling reportError, not from anything in an entry. The header has to be
 * included before the definition, because a const object at namespace scope has internal linkage
 * unless an earlier extern declaration gives it external linkage, and other source files could not
 * link to it.
 */
#include "ui/messages.h"

namespace tess {

// The position of an entry is its number, so the order must match the enumeration in the header. A
// string inserted before entry 20 would move the drive error to 21, and cannotOpenFontMessage
// would then show it. Too many strings for statusMessageCount fail to compile, but too few leave
// null pointers at the end without an error. The literals live as long as the program, so
// showStatusText may keep a pointer to one and compare it later. Entry 14 is a space rather than a
// null pointer: showing it redraws the box, which wipes the previous text.
const std::array<const char*, statusMessageCount> StatusMessage = {
    "Disk I/O operations",                                                      // 0
    "Scanning image",                                                           // 1
    "Screen operations",                                                        // 2
    "Print image data",                                                         // 3
    "Text entry",                                                               // 4
    "Area editing",                                                             // 5
    "Cutting image",                                                            // 6
    "Rotate image",                                                             // 7
    "Condense image",                                                           // 8
    "Move screen data",                                                         // 9
    "Graphic tools",                                                            // 10
    "Click LB to define line width",                                            // 11
    "Click LB to select color",                                                 // 12
    "Click LB to select default pattern,RB to define box style",                // 13
    " ",                                                                        // 14
    "Waiting to save file",                                                     // 15
    "Select area to be erased,(Press RB to resize,Click LB to define)",         // 16
    "Select area to be inverted,(Press RB to resize,Click LB to define)",       // 17
    "Select area to be printed,(Press RB to resize,Click LB to define)",        // 18
    "Printing",                                                                 // 19
    "Cannot set default disk drive,click mouse button to continue",             // 20
    "Cannot open the font file,click mouse button to continue",                 // 21
    "Text entry,(Click LB to define location,Click RB at end of keyin)",        // 22
    "Area edit,(Press RB to resize, Click LB for area editing)",                // 23
    "Cut,(Press RB to resize, Click LB to cut image)",                          // 24
    "Rotate, (Press RB to resize,Click LB to rotate)",                          // 25
    "Move screen data,(Press LB to move)",                                      // 26
    "Pencil (Press LB or RB to freehand draw)",                                 // 27
    "Erase (Press RB to resize,Click LB to erase)",                             // 28
    "Draw line (Click LB to define point,Click RB to abort)",                   // 29
    "Draw box (Press RB to resize,Click LB to define box)",                     // 30
    "Spray (Click LB or RB to airbrush)",                                       // 31
    "Draw circle (Press RB to resize,Click LB to draw a circle)",               // 32
    "Fill with pattern (Click LB to fill area with pattern)",                   // 33
    "Waiting to load Tessaron data file",                                       // 34
    "Get file name to save",                                                    // 35
    "Waiting to condense image",                                                // 36
    "Click LB or RB draw point and LB or RB in upper left window to end",       // 37
    "Undo, (Click LB to undo previous operation)",                              // 38
    "Click LB select help screen",                                              // 39
    "Select Tessaron data file (~.tif)",                                        // 40
    "Click LB to replace existing file,Click RB to abort",                      // 41
    "Get save sub_image,(Press RB to resize,Click LB to define)",               // 42
    "Error, (.tif) file access error,click mouse button to continue",           // 43
    "Cannot open (.tif) file,click mouse button to continue",                   // 44
    "File name too long,click mouse button to continue",                        // 45
    "File format error. ( Not a .tif format ),click mouse button to continue",  // 46
    "File format error. ( tag error ),click mouse button to continue",          // 47
    "File format error. ( type error ),click mouse button to continue",         // 48
    "File format error. ( length error ),click mouse button to continue",       // 49
    "File format error. ( value error ),click mouse button to continue",        // 50
    "Read Tessaron file error. Check it ! Click mouse button to continue",      // 51
    "Cannot open data file,click mouse button to continue",                     // 52
    "Floppy disk drive not ready,click mouse button to continue",               // 53
    "Select disk drive",                                                        // 54
    "Paste retrieved image,(Click LB to define,ClicK RB to abort)",             // 55
    "Waiting to copy retrieved image",                                          // 56
    "Select image data to be copied,(Press RB to resize,Click LB to define)",   // 57
    "Merge selected image data,(Click LB to define,Click RB to abort)",         // 58
    "Waiting to merge image data",                                              // 59
    "Select view area,(Click LB to define)",                                    // 60
    "Vertical mirror,(Press RB to resize,Click LB for vertical mirror)",        // 61
    "Horizontal mirror,(Press RB to resize,Click LB for horizontal mirror)",    // 62
    "Scale option,(Press RB to resize,Click LB to define)",                     // 63
    "Adjust condense size,(Press RB to resize,Click LB to define)",             // 64
    "Printer is not ready,click mouse button to continue",                      // 65
    "DMA channel check error,click mouse button to continue",                   // 66
    "Insufficient disk space,click mouse button to continue",                   // 67
    "File write error,click mouse button to continue",                          // 68
    "Click LB to adjust image,Click RB to end merge function",                  // 69
    "Click LB to merge image,Click RB to abort",                                // 70
};

}  // namespace tess
