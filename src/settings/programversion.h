// The program version: the main window's title, the about dialog's title and the update check's module
// version read it here. A plain constant, no Qt, so that any layer above the kernels may include it.
#pragma once

inline constexpr char kProgramVersion[] = "3.0.50";
