#pragma once
// How a report screen shows a prepared report: the program opens the preview
// window (print, save as PDF); tests replace it to read the document.
#include "platform/report/document.h"

#include <functional>

std::function<void(const report::Document &)> &ExibirRelatorio();
