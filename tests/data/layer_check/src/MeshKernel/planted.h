// Planted: the kernel includes the view above it.
#pragma once

#include "3DView/glwidget.h"
