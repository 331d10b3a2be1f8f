// Support header at the top of the chain: it only includes another support header.
#pragma once

#include "command_fixture.h"
#include "mesh_fixture.h"
