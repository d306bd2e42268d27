// Controls that grow to hold their captions: a translated text may be longer
// than the English one a layout was made for, and is never clipped. Lengths
// at the layout's DPI (96 while a form is built); a control only grows.
#pragma once

#include <windows.h>

#include <string>

#include "platform/gui_types.h"
#include "platform/std_ctrls.h"

// The size of a text in a font, the "&" of an access key not counted: one
// line, or wrapped at wrap_width when that is not 0.
SIZE TextSizeIn(const TFont& font, const std::string& text, int wrap_width = 0);

// The width a push button needs for a caption: its own width at least.
int ButtonWidthFor(const TButton& button, const std::string& caption);
enum class TGrowToward { kRight, kLeft };
// A push button wide enough for its caption; growing to the left keeps its
// right edge (a button at the end of a row).
void FitButtonToCaption(TButton& button, TGrowToward toward = TGrowToward::kRight);
// A check box wide and tall enough for its box and caption.
void FitCheckBoxToCaption(TCheckBox& box);
// A label of a given size that does not wrap, wide and tall enough for its
// caption.
void FitLabelToCaption(TLabel& label);
