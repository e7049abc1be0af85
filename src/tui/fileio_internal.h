// Shared by the file layer's two halves (fileio.cpp, filereplace.cpp).
#pragma once

#include <string>

#include "file_seam.h"

namespace tui::detail {

// The error number the seam wants this step to fail with, 0 for none.
int InjectedFault(fileseam::FileStep step, const std::string& path);
int InjectedFault(fileseam::FileStep step, int fd);

}  // namespace tui::detail
