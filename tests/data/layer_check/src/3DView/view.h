// Clean: the scene includes the layers below it.
#pragma once

#include "MeshKernel/mesh.h"
#include "settings/preferences.h"
#include "ui_view.h"
